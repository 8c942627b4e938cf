#pragma once

#include <QString>

namespace dv {

// What a backup or a restore tells its progress window as it goes. The window shows
// the file, its size and "n of m files", then the file's and the whole job's bars.
class BackupProgress
{
public:
    virtual ~BackupProgress() = default;
    virtual void fileStarted(const QString& fileName, qint64 size, int number, int count) = 0;
    virtual void percentages(int file, int whole) = 0;
};

// a + b for byte counts, held at the largest qint64 instead of overflowing: the sizes a
// restore counts are those an archive's headers declare, and they may be anything.
qint64 addBytes(qint64 a, qint64 b);

// Tracks the file being worked on and the bytes before it, and reports to a progress
// window only when something it shows has changed.
class ProgressTracker
{
public:
    ProgressTracker(BackupProgress* window, int fileCount, qint64 totalBytes)
        : m_window(window), m_count(fileCount), m_total(totalBytes)
    {
    }

    // Starts file `number` (1-based) of `size` bytes; the bytes of the files before
    // it are those of the files started so far.
    void startFile(const QString& fileName, qint64 size);
    void fileDone(qint64 bytes);

private:
    BackupProgress* m_window;
    int m_count;
    qint64 m_total;
    int m_number = 0;
    qint64 m_before = 0;
    qint64 m_size = 0;
    int m_lastFile = -1;
    int m_lastWhole = -1;
};

QString sizeText(qint64 size);
QString fileCountText(int number, int count);

} // namespace dv
