#include "backup/backup_progress.h"

#include <QLocale>
#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <limits>

namespace dv {

qint64 addBytes(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (qAddOverflow(a, b, &sum))
        return b < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return sum;
}

void ProgressTracker::startFile(const QString& fileName, qint64 size)
{
    m_before = addBytes(m_before, m_size);
    m_size = size;
    ++m_number;
    if (m_window)
        m_window->fileStarted(fileName, size, m_number, m_count);
    fileDone(0);
}

namespace {

// A part of a whole in whole percent, 0 to 100 (100 for an empty whole): an entry of an
// archive may hold more than its header declared until its read-through finds it out.
int percentOf(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 100;
    return int(std::lround(std::clamp(100.0 * double(part) / double(whole), 0.0, 100.0)));
}

} // namespace

void ProgressTracker::fileDone(qint64 bytes)
{
    const int file = percentOf(bytes, m_size);
    const int whole = percentOf(addBytes(m_before, bytes), m_total);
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
