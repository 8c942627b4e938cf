#pragma once

#include "backup/log_lines.h"

#include <QAbstractListModel>
#include <QTimer>

namespace dv {

// The lines of a log file as a list model that never holds the file in memory: the
// first lines are there as soon as the file is opened, the rest are gathered a chunk
// at a time from the event loop, and a row's text is read when a view asks for it.
class LogLinesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit LogLinesModel(QObject* parent = nullptr);

    // Opens the file (releasing any other); false when it cannot be read.
    bool open(const QString& path);
    // Releases the file and empties the model.
    void close();
    bool isOpen() const { return m_lines.isOpen(); }
    bool isIndexed() const { return m_lines.isIndexed(); }
    qint64 longestLine() const { return m_lines.longestLine(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Bytes of the file gathered at opening, and by each later step.
    static constexpr qint64 firstChunk = 256 * 1024;
    static constexpr qint64 laterChunk = 4 * 1024 * 1024;

signals:
    void indexed();

private:
    void indexNextChunk(qint64 bytes);

    LogLines m_lines;
    QTimer m_more;
    int m_rows = 0;
};

} // namespace dv
