#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <sys/types.h>

struct stat;

namespace dv {

class AppEnvironment;

// The kinds of value the configuration store reads and writes, in their order.
enum class IniValueKind { Integer, Boolean, Text, Float, Float2, Date, Time, DateTime };

// The configuration store: typed values in an INI file.
//
// Every read sees the file as it is now: the file is parsed again whenever its size,
// modification time or inode differ from the last parse (so another program's change
// is seen at once), and after every write of this object. Every write is a locked
// read-modify-write on the file as it is on disk, replaced in one step and flushed
// before write() returns, so writers in other processes lose nothing.
//
// A file that exists but cannot be read, or is not a settings file (binary bytes, a
// line that is neither a section, a key nor a comment), is never rewritten: problem()
// says why, reads give their defaults and writes throw. A section or key that is
// merely missing is added, leaving every other line as it was.
//
// Text forms are fixed so that Read accepts exactly what Write produced: integers
// as decimal digits, booleans "1"/"0", floating-point numbers with "." as the decimal
// point, dates "yyyy-MM-dd", times "HH:mm:ss", date-times "yyyy-MM-dd HH:mm:ss", texts
// as given (only their ends trimmed). Keys are written as they are named (no escaping)
// and compared without case. One object serves one thread.
class IniFile
{
public:
    static inline const QString defaultSection = QStringLiteral("APPLICATION");

    // A new file is made for the owner only (and the group of a group-shared folder);
    // an existing one keeps its mode, unless the file `holdsSecrets`: then every write
    // leaves it for the owner (and that group) only.
    explicit IniFile(QString path, bool holdsSecrets = false);

    // The value of `name` as `kind`; `defaultValue` when the file or key is missing,
    // when the file cannot be used (see problem()), or when a number, date or time does
    // not parse. An empty section means "APPLICATION".
    QVariant read(const QString& name, IniValueKind kind, const QVariant& defaultValue,
                  const QString& section = QString()) const;

    // Writes the value in the form of its kind and flushes the file to disk. Throws
    // dv::Error when the file cannot be used or written (it is then left as it was),
    // or when a text holds a line break.
    void write(const QString& name, const QVariant& value, const QString& section = QString(),
               IniValueKind kind = IniValueKind::Text);

    // Why the file as it is now cannot be used; empty when it is missing or is a
    // settings file.
    QString problem() const;

    const QString& path() const { return m_path; }

    static QString format(const QVariant& value, IniValueKind kind);
    // Parses `text` as `kind`; an invalid QVariant when it does not parse.
    static QVariant parse(const QString& text, IniValueKind kind);

private:
    // What tells one state of the file on disk from another.
    struct FileState
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedSeconds = 0;
        qint64 modifiedNanoseconds = 0;
        bool operator==(const FileState&) const = default;
    };
    struct Contents
    {
        FileState state;
        mode_t mode = 0;
        QStringList lines;
        QString problem;
    };

    // The file's contents, parsed again only when its state changed.
    const Contents& current() const;
    Contents load() const;
    mode_t modeForWriting(const Contents& contents) const;
    static FileState stateOf(const struct stat& info);

    QString m_path;
    bool m_holdsSecrets;
    mutable Contents m_cache;
    mutable bool m_cached = false;
};

// The one store of the program, created on first use in the application data
// directory of `environment`; released at program end by releaseConfigStore().
IniFile& configStore(const AppEnvironment& environment);
void releaseConfigStore();

} // namespace dv
