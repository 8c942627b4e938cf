#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace dv {

// Replaces the file at `path` with `data` in one step. The data go into a new file
// beside it that is created for its owner only and given `mode` before the first byte
// is written (so nobody else can open it while it is wider); it is flushed to disk and
// then renamed over the old file, and the folder is flushed. Readers see the old file
// or the new one, never a part. Throws dv::Error with the system's reason; the old
// file is then untouched.
void replaceFileContents(const QString& path, const QByteArray& data, mode_t mode);

// An exclusive lock on a file for a read-modify-write, held while the object lives:
// another holder of the same lock (another process, or another object in this one)
// waits. The lock is taken on "<path>.lock" (created with `mode`, kept afterwards),
// because the file itself is replaced by every write. The system drops the lock of a
// process that ends. Throws dv::Error when the lock file cannot be made or the lock is
// not free within ten seconds.
class FileWriteLock
{
public:
    FileWriteLock(const QString& path, mode_t mode);
    ~FileWriteLock();
    FileWriteLock(const FileWriteLock&) = delete;
    FileWriteLock& operator=(const FileWriteLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace dv
