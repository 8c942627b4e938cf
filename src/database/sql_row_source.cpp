/*
 * Serves a report's rows from a query read forward once. hasRow runs the query on first use,
 * fetches records up to the asked row into a window of the last three, and finishes the query once
 * the last row is read. value maps a row to its place in that window and a field to its column.
 * rewind clears the window and runs the query again. Rows already dropped from the window, or past
 * the end, read as blank.
 */
#include "database/sql_row_source.h"

#include "database/db_connection.h"

#include <QSqlRecord>

namespace dv {

SqlRowSource::SqlRowSource(const DbConnection& db, const QString& sql, const QVariantList& params)
    : m_query(db.prepareReading(sql))
{
    for (const QVariant& p : params)
        m_query.addBindValue(p);
}

// A query that arrives already active counts as executed, so its columns are taken now and hasRow
// never runs it again.
SqlRowSource::SqlRowSource(QSqlQuery query) : m_query(std::move(query)), m_executed(m_query.isActive())
{
    if (m_executed)
        takeColumns();
}

void SqlRowSource::takeColumns() const
{
    m_columns.clear();
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns.insert(record.fieldName(i), i);
}

void SqlRowSource::execute() const
{
    DbConnection::run(m_query);
    m_executed = true;
    takeColumns();
}

void SqlRowSource::rewind() const
{
    m_query.finish();
    m_recent.clear();
    m_read = 0;
    m_atEnd = false;
    execute();
}

bool SqlRowSource::hasRow(int row) const
{
    if (!m_executed)
        execute();
    // Reads forward only as far as asked: asking row 5 after 3 rows were read fetches records 3, 4
    // and 5, and the window then holds exactly those.
    while (row >= m_read && !m_atEnd) {
        if (!m_query.next()) {
            m_atEnd = true;
            m_query.finish(); // lets go of the database as soon as the last row is read
            break;
        }
        QVariantList values;
        values.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            values.append(m_query.isNull(i) ? QVariant()
                                            : m_query.value(i)); // a blank, whatever the engine's type
        m_recent.append(std::move(values));
        if (m_recent.size() > window)
            m_recent.removeFirst();
        ++m_read;
    }
    return row >= 0 && row < m_read;
}

// The column of a field; names compare without case, as in SQL.
int SqlRowSource::column(const QString& field) const
{
    const auto exact = m_columns.constFind(field);
    if (exact != m_columns.constEnd())
        return *exact;
    for (auto c = m_columns.constBegin(); c != m_columns.constEnd(); ++c)
        if (c.key().compare(field, Qt::CaseInsensitive) == 0)
            return c.value();
    return -1;
}

QVariant SqlRowSource::value(int row, const QString& field) const
{
    if (!hasRow(row))
        return QVariant();
    // The window's first record is row m_read - size; with m_read 6 and three kept, row 4 sits at
    // 4 - 3 = 1.
    const int index = row - (m_read - int(m_recent.size()));
    if (index < 0)
        return QVariant(); // passed: the layout never reads that far back
    const int c = column(field);
    return c < 0 ? QVariant() : m_recent.at(index).at(c);
}

} // namespace dv
