/*
 * Indexes where each line of a log file starts, a chunk at a time, so a large log can be listed
 * while indexing continues; line() then reads one row by seeking to its recorded start. m_longest
 * follows the longest line in bytes, without its newline.
 */
#include "backup/log_lines.h"

#include <algorithm>
#include <cstring>

namespace dv {

bool LogLines::open(const QString& path)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_size = m_file.size();
    return true;
}

void LogLines::close()
{
    m_file.close();
    m_size = 0;
    m_indexed = 0;
    m_starts.clear();
    m_pendingStart = false;
    m_longest = 0;
}

qint64 LogLines::indexMore(qint64 bytes)
{
    if (!m_file.isOpen() || isIndexed())
        return 0;
    const qint64 before = lineCount();
    const qint64 want = std::min(bytes, m_size - m_indexed);
    if (!m_file.seek(m_indexed))
        return 0;
    const QByteArray chunk = m_file.read(want);
    if (chunk.isEmpty()) {
        // Nothing left to read although the size said more: the size is cut to what was indexed,
        // so the file counts as fully indexed.
        m_size = m_indexed; // the file shrank under us: stop where it ends
    }
    const char* data = chunk.constData();
    qint64 at = 0;
    const qint64 n = chunk.size();
    while (at < n) {
        // m_pendingStart means the current line's start is recorded but its newline has not been
        // seen, possibly because it lies in a later chunk.
        if (!m_pendingStart) {
            m_starts.append(m_indexed + at);
            m_pendingStart = true;
        }
        const void* nl = std::memchr(data + at, '\n', size_t(n - at));
        if (!nl) {
            at = n;
            break;
        }
        at = static_cast<const char*>(nl) - data + 1;
        m_pendingStart = false;
        // The length excludes the newline: for "ab\ncd" at offset 0, the newline is found at 2, at
        // becomes 3, and the length is 0+3-1-0 = 2.
        m_longest = std::max(m_longest, m_indexed + at - 1 - m_starts.last());
    }
    m_indexed += n;
    if (isIndexed() && m_pendingStart) {
        m_pendingStart = false; // the last line ends with the file
        // A final line without a newline ends with the file: in "ab\ncd" it starts at 3 and ends
        // at 5, a length of 2.
        m_longest = std::max(m_longest, m_indexed - m_starts.last());
    }
    return lineCount() - before;
}

QString LogLines::line(qint64 row) const
{
    if (row < 0 || row >= lineCount() || !m_file.seek(m_starts.at(row)))
        return QString();
    // The last row runs to the end of what was indexed.
    const qint64 end = row + 1 < m_starts.size() ? m_starts.at(row + 1) : m_indexed;
    QByteArray bytes = m_file.read(end - m_starts.at(row));
    // Trailing CR and LF are both removed, so lines ending in CRLF show the same as LF lines.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return expandTabs(QString::fromUtf8(bytes));
}

QString expandTabs(const QString& text, int width)
{
    if (!text.contains(QLatin1Char('\t')))
        return text;
    QString out;
    out.reserve(text.size() + width);
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            out.append(QString(width - out.size() % width, QLatin1Char(' ')));
        else
            out.append(c);
    }
    return out;
}

} // namespace dv
