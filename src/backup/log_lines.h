#pragma once

#include <QFile>
#include <QList>
#include <QString>

namespace dv {

// A text file read by lines on demand, for logs of any size: the offsets of the
// line starts are gathered a chunk at a time (indexMore), and a line's text is read
// from the file only when it is asked for. The file stays open until close().
class LogLines
{
public:
    // Opens `path`; false when it cannot be read.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    // Gathers the lines of up to `bytes` more of the file; returns how many lines
    // were added. The last line of the file counts once its end is reached, even
    // without a line break.
    qint64 indexMore(qint64 bytes);
    bool isIndexed() const { return m_indexed >= m_size; }
    qint64 lineCount() const { return m_starts.size() - (m_pendingStart ? 1 : 0); }
    // Bytes of the longest line gathered so far (its line break left out).
    qint64 longestLine() const { return m_longest; }

    // Line `row`, without its line break, tabs expanded every 8 columns.
    QString line(qint64 row) const;

private:
    mutable QFile m_file;
    qint64 m_size = 0;
    qint64 m_indexed = 0;
    // Start of every line found so far; the last one may still lack its end.
    QList<qint64> m_starts;
    bool m_pendingStart = false;
    qint64 m_longest = 0;
};

// `text` with each tab replaced by the blanks up to the next multiple of `width`.
QString expandTabs(const QString& text, int width = 8);

} // namespace dv
