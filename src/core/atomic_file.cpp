/*
 * Writes whole files through a temporary file and a rename, and serialises read-modify-write
 * cycles between processes with flock on a separate lock file. Both report failure by throwing
 * dv::Error with the text of errno. The two are independent: replaceFileContents() takes no lock
 * itself, so a caller that needs both holds a FileWriteLock around the read and the replacement.
 */
#include "core/atomic_file.h"

#include "core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failWriting(const QString& path, int error)
{
    throw Error(QStringLiteral("The file %1 cannot be written: %2.").arg(path, systemReason(error)));
}

// Loops because write() may accept only part of the buffer; EINTR retries, and a zero or negative
// result ends with failure so that a write making no progress cannot spin forever.
bool writeAll(int fd, const QByteArray& data)
{
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        left -= written;
    }
    return true;
}

void syncFolder(const QString& path)
{
    // Flushes the folder entry so that the rename is on disk too; a folder that cannot be opened
    // is skipped without error.
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void replaceFileContents(const QString& path, const QByteArray& data, mode_t mode)
{
    // mkstemp makes the file 0600 whatever the file-creation mask says.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // The six X characters become a unique suffix, so the temporary file sits beside the target on
    // the same file system, where rename() replaces the target in one step.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        failWriting(path, errno);
    // Chained with && so the first failing step skips the rest; errno is saved at once because
    // close() below may overwrite it.
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written ||
        ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        // When writing succeeded, the failure came from close() or rename(), whose errno is
        // current; otherwise the saved errno of fchmod, write or fsync is reported.
        const int reason = written ? errno : error;
        ::unlink(temporary.constData());
        failWriting(path, reason);
    }
    syncFolder(path);
}

FileWriteLock::FileWriteLock(const QString& path, mode_t mode)
{
    const QString lockPath = path + QStringLiteral(".lock");
    m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
    if (m_fd < 0)
        failWriting(path, errno);
    // Writers hold the lock for milliseconds; waiting ten seconds covers a slow disk.
    int error = EWOULDBLOCK;
    // At most 1000 tries 10 ms apart, about ten seconds; any error other than a busy lock or an
    // interrupted call ends the loop at once.
    for (int attempt = 0; attempt < 1000 && (error == EWOULDBLOCK || error == EINTR); ++attempt) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        error = errno;
        QThread::msleep(10);
    }
    ::close(m_fd);
    m_fd = -1;
    // The constructor throws below, and the destructor of an unfinished object never runs, so the
    // descriptor had to be closed above; EWOULDBLOCK means the lock stayed held for the whole
    // wait.
    if (error == EWOULDBLOCK)
        throw Error(QStringLiteral("The file %1 is being written by another program; try again.").arg(path));
    throw Error(
        QStringLiteral("The file %1 cannot be locked for writing: %2.").arg(path, systemReason(error)));
}

FileWriteLock::~FileWriteLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing drops the lock
}

} // namespace dv
