#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace dv {

class AppEnvironment;

// The kinds of value the configuration store reads and writes, in their order.
enum class IniValueKind { Integer, Boolean, Text, Float, Float2, Date, Time, DateTime };

// The configuration store: typed values in an INI file. Nothing is cached: every
// Read goes to the file again, and every Write is on disk before it returns.
//
// Text forms are fixed so that Read accepts exactly what Write produced: integers
// as decimal digits, booleans "1"/"0", floating-point numbers with "." as the decimal
// point, dates "yyyy-MM-dd", times "HH:mm:ss", date-times "yyyy-MM-dd HH:mm:ss".
// Keys are written as they are named (no escaping) and compared without case.
class IniFile
{
public:
    static inline const QString defaultSection = QStringLiteral("APPLICATION");

    explicit IniFile(QString path) : m_path(std::move(path)) {}

    // The value of `name` as `kind`; `defaultValue` when the file or key is missing
    // or when a number, date or time does not parse. An empty section means "APPLICATION".
    QVariant read(const QString& name, IniValueKind kind, const QVariant& defaultValue,
                  const QString& section = QString()) const;

    // Writes the value in the form of its kind and flushes the file to disk.
    // Throws dv::Error when the file cannot be written.
    void write(const QString& name, const QVariant& value, const QString& section = QString(),
               IniValueKind kind = IniValueKind::Text);

    const QString& path() const { return m_path; }

    static QString format(const QVariant& value, IniValueKind kind);
    // Parses `text` as `kind`; an invalid QVariant when it does not parse.
    static QVariant parse(const QString& text, IniValueKind kind);

private:
    QString m_path;
};

// The one store of the program, created on first use in the application data
// directory of `environment`; released at program end by releaseConfigStore().
IniFile& configStore(const AppEnvironment& environment);
void releaseConfigStore();

} // namespace dv
