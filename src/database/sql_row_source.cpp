#include "database/sql_row_source.h"

namespace dv {

bool SqlRowSource::hasRow(int row) const
{
    while (row >= m_read && !m_atEnd) {
        if (!m_query.next()) {
            m_atEnd = true;
            break;
        }
        m_recent.append(m_query.record());
        if (m_recent.size() > window)
            m_recent.removeFirst();
        ++m_read;
    }
    return row >= 0 && row < m_read;
}

QVariant SqlRowSource::value(int row, const QString& field) const
{
    if (!hasRow(row))
        return QVariant();
    const int index = row - (m_read - int(m_recent.size()));
    if (index < 0)
        return QVariant(); // passed: the layout never reads that far back
    const QSqlRecord& record = m_recent.at(index);
    const int column = record.indexOf(field);
    return column < 0 ? QVariant() : record.value(column);
}

} // namespace dv
