#include "backup/backup_progress.h"

#include <QLocale>
#include <cmath>

namespace dv {

void ProgressTracker::startFile(const QString& fileName, qint64 size)
{
    m_before += m_size;
    m_size = size;
    ++m_number;
    if (m_window)
        m_window->fileStarted(fileName, size, m_number, m_count);
    fileDone(0);
}

void ProgressTracker::fileDone(qint64 bytes)
{
    const int file = m_size > 0 ? int(std::lround(100.0 * double(bytes) / double(m_size))) : 100;
    const int whole =
        m_total > 0 ? int(std::lround(100.0 * double(m_before + bytes) / double(m_total))) : 100;
    if (m_window && (file != m_lastFile || whole != m_lastWhole))
        m_window->percentages(file, whole);
    m_lastFile = file;
    m_lastWhole = whole;
}

QString sizeText(qint64 size)
{
    return QString::number(size) + QStringLiteral(" bytes");
}

QString fileCountText(int number, int count)
{
    return QStringLiteral("%1 of %2 files").arg(number).arg(count);
}

} // namespace dv
