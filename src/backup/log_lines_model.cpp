/*
 * Shows a LogLines file as a flat list model. Opening indexes a first chunk at once and announces
 * its rows. A zero-interval timer then keeps indexing bigger chunks from the event loop until the
 * whole file is indexed, and indexed() is emitted then. A row's text is read from the file only
 * when data() asks for it.
 */
#include "backup/log_lines_model.h"

#include <climits>

namespace dv {

LogLinesModel::LogLinesModel(QObject* parent) : QAbstractListModel(parent)
{
    m_more.setInterval(0);
    connect(&m_more, &QTimer::timeout, this, [this] { indexNextChunk(laterChunk); });
}

bool LogLinesModel::open(const QString& path)
{
    close();
    if (!m_lines.open(path))
        return false;
    indexNextChunk(firstChunk);
    return true;
}

void LogLinesModel::close()
{
    m_more.stop();
    beginResetModel();
    m_lines.close();
    m_rows = 0;
    endResetModel();
}

void LogLinesModel::indexNextChunk(qint64 bytes)
{
    m_lines.indexMore(bytes);
    // Views see the new lines only once they are announced.
    const int now = int(std::min<qint64>(m_lines.lineCount(), INT_MAX));
    // The row count is capped at INT_MAX because model rows are int, and only the growth is
    // announced: 1000 rows growing to 1500 inserts rows 1000 to 1499.
    if (now > m_rows) {
        beginInsertRows({}, m_rows, now - 1);
        m_rows = now;
        endInsertRows();
    }
    if (m_lines.isIndexed()) {
        m_more.stop();
        emit indexed();
    } else if (!m_more.isActive()) {
        m_more.start();
    }
}

int LogLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant LogLinesModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return m_lines.line(index.row());
}

} // namespace dv
