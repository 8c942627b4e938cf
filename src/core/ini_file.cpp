/*
 * Implements the typed store over a text INI file. Reads go through current(), which calls load()
 * again only when the file's device, inode, size or modification time differ from the cached
 * state. write() takes a file lock, rereads, edits the lines with ini_text and replaces the whole
 * file. Values pass through format and parse in fixed text forms, and configStore keeps one lazily
 * created instance.
 */
#include "core/ini_file.h"

#include "core/app_environment.h"
#include "core/atomic_file.h"
#include "core/data_folder_access.h"
#include "core/errors.h"
#include "core/ini_text.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv {

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString timeFormat = QStringLiteral("HH:mm:ss");
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString sectionOrDefault(const QString& section)
{
    return section.isEmpty() ? IniFile::defaultSection : section;
}

QString cannotRead(const QString& path, const QString& reason)
{
    return QStringLiteral("The settings file %1 cannot be read: %2.").arg(path, reason);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool readAll(int fd, QByteArray& bytes)
{
    // Reads to the end in 64 KiB chunks and retries a read that a signal interrupted; any other
    // error returns false with errno left for the caller's message.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(buffer, got);
    }
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

IniFile::IniFile(QString path, bool holdsSecrets) : m_path(std::move(path)), m_holdsSecrets(holdsSecrets)
{
}

// Nanoseconds are included so that two writes of equal size within one second still count as
// different states.
IniFile::FileState IniFile::stateOf(const struct stat& info)
{
    return {true,
            quint64(info.st_dev),
            quint64(info.st_ino),
            qint64(info.st_size),
            qint64(info.st_mtim.tv_sec),
            qint64(info.st_mtim.tv_nsec)};
}

IniFile::Contents IniFile::load() const
{
    Contents contents;
    // Not blocking: something else than a file in its place must not stop the program.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing file is no problem: state.exists stays false and lines stay empty, so reads give
    // their defaults.
    if (fd < 0) {
        if (errno != ENOENT)
            contents.problem = cannotRead(m_path, systemReason(errno));
        return contents;
    }
    struct stat info = {};
    QByteArray bytes;
    // fstat checks the object that was actually opened, so a directory or FIFO is refused before
    // any read.
    if (::fstat(fd, &info) != 0)
        contents.problem = cannotRead(m_path, systemReason(errno));
    else if (!S_ISREG(info.st_mode))
        contents.problem = cannotRead(m_path, QStringLiteral("it is not a file"));
    else if (!readAll(fd, bytes))
        contents.problem = cannotRead(m_path, systemReason(errno));
    ::close(fd);
    if (!contents.problem.isEmpty())
        return contents;
    contents.state = stateOf(info);
    // Only the permission bits are kept, e.g. 0100644 becomes 0644, for modeForWriting.
    contents.mode = info.st_mode & 0777;
    ini_text::Parsed parsed = ini_text::parse(bytes);
    // A parse problem still records the state, so an unchanged bad file is not parsed again at
    // each read; parse has already emptied the lines.
    if (!parsed.problem.isEmpty())
        contents.problem =
            QStringLiteral("The settings file %1 is not a settings file: %2.").arg(m_path, parsed.problem);
    contents.lines = std::move(parsed.lines);
    return contents;
}

const IniFile::Contents& IniFile::current() const
{
    struct stat info = {};
    const bool exists = ::stat(QFile::encodeName(m_path).constData(), &info) == 0;
    // errno is taken right after stat; an error other than ENOENT counts as neither missing nor
    // existing and forces a reload.
    const bool missing = !exists && errno == ENOENT;
    // Only what was read (or found missing) is kept: a file that could not be opened or
    // read is tried again at the next read.
    const bool keptMissing = !m_cache.state.exists && m_cache.problem.isEmpty();
    // Example: the file was missing and still is, so the cache is reused; once it appears, the
    // states differ and it is loaded.
    const bool unchanged = m_cached && ((missing && keptMissing) ||
                                        (exists && m_cache.state.exists && stateOf(info) == m_cache.state));
    if (!unchanged) {
        m_cache = load();
        m_cached = true;
    }
    return m_cache;
}

QString IniFile::problem() const
{
    return current().problem;
}

mode_t IniFile::modeForWriting(const Contents& contents) const
{
    // An existing ordinary file keeps its mode, e.g. 0644 stays 0644; a new file or a secrets file
    // gets 0600, or 0660 in a group-shared folder.
    if (contents.state.exists && !m_holdsSecrets)
        return contents.mode;
    return privateFileMode(folderSharing(folderOf(m_path)));
}

QString IniFile::format(const QVariant& value, IniValueKind kind)
{
    switch (kind) {
    case IniValueKind::Integer:
        return QString::number(value.toLongLong());
    case IniValueKind::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case IniValueKind::Float:
    case IniValueKind::Float2:
        return QString::number(value.toDouble(), 'g', 15);
    case IniValueKind::Date:
        return value.toDate().toString(dateFormat);
    case IniValueKind::Time:
        return value.toTime().toString(timeFormat);
    case IniValueKind::DateTime:
        return value.toDateTime().toString(dateTimeFormat);
    case IniValueKind::Text:
        break;
    }
    // Text values lose only their surrounding blanks, which matches findValue trimming what it
    // reads.
    return value.toString().trimmed();
}

QVariant IniFile::parse(const QString& text, IniValueKind kind)
{
    bool ok = false;
    switch (kind) {
    case IniValueKind::Integer: {
        const qlonglong n = text.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case IniValueKind::Boolean: {
        // Any integer is accepted, so "2" reads as true; a word such as "true" does not parse and
        // yields the default.
        const qlonglong n = text.toLongLong(&ok);
        return ok ? QVariant(n != 0) : QVariant();
    }
    case IniValueKind::Float:
    case IniValueKind::Float2: {
        const double d = text.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case IniValueKind::Date: {
        const QDate d = QDate::fromString(text, dateFormat);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case IniValueKind::Time: {
        const QTime t = QTime::fromString(text, timeFormat);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case IniValueKind::DateTime: {
        const QDateTime dt = QDateTime::fromString(text, dateTimeFormat);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case IniValueKind::Text:
        break;
    }
    return QVariant(text);
}

QVariant IniFile::read(const QString& name, IniValueKind kind, const QVariant& defaultValue,
                       const QString& section) const
{
    const QString raw = ini_text::findValue(current().lines, sectionOrDefault(section), name);
    // An absent key, a missing file and an unusable file all end here, since findValue gets no
    // lines in the last two cases.
    if (raw.isNull())
        return defaultValue;
    const QVariant value = parse(raw, kind);
    return value.isValid() ? value : defaultValue;
}

void IniFile::write(const QString& name, const QVariant& value, const QString& section, IniValueKind kind)
{
    const QString text = format(value, kind);
    // Checked before locking, so a value that would break the line structure never touches the
    // file.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        throw Error(QStringLiteral("The setting %1 cannot hold a line break.").arg(name));
    const FileWriteLock lock(m_path, privateFileMode(folderSharing(folderOf(m_path))));
    // Read again under the lock: the file may have changed within the same clock tick.
    m_cached = false;
    const Contents& contents = current();
    if (!contents.problem.isEmpty())
        throw Error(contents.problem + QStringLiteral(" It has been left unchanged."));
    QStringList lines = contents.lines;
    ini_text::setValue(lines, sectionOrDefault(section), name, text);
    // The mode comes from the state read under the lock, so a file that another process made
    // meanwhile keeps its mode.
    const mode_t mode = modeForWriting(contents);
    // The cache is dropped before the replace, so the next read reloads from disk whether the
    // replace succeeds or throws.
    m_cached = false;
    replaceFileContents(m_path, ini_text::toBytes(lines), mode);
}

namespace {
std::unique_ptr<IniFile>& theStore()
{
    static std::unique_ptr<IniFile> store;
    return store;
}
} // namespace

IniFile& configStore(const AppEnvironment& environment)
{
    auto& store = theStore();
    // Created on the first call only; later environments are ignored until releaseConfigStore
    // resets the pointer.
    if (!store)
        store = std::make_unique<IniFile>(environment.configFilePath());
    return *store;
}

void releaseConfigStore()
{
    theStore().reset();
}

} // namespace dv
