#pragma once

#include "report/row_source.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QVariantList>

namespace dv {

class DbConnection;

// Feeds a report from a query without holding its result: the records are
// read forward once, keeping only the last three (all the layout looks at),
// and the query is run again when the report is laid out again from the start.
class SqlRowSource : public report::RowSource
{
public:
    // Runs `sql` with `params` bound in order, forward only, when the first row
    // is asked for (the statement is prepared now: a dv::Error if it is wrong).
    SqlRowSource(const DbConnection& db, const QString& sql, const QVariantList& params = {});
    // Reads an executed query; set it forward-only before executing it, or
    // its driver keeps every row it has read.
    explicit SqlRowSource(QSqlQuery query);

    bool hasRow(int row) const override;
    QVariant value(int row, const QString& field) const override;
    bool canRewind() const override { return true; }
    // Runs the query again; a dv::Error when it fails.
    void rewind() const override;

private:
    static constexpr int window = 3;

    void execute() const;
    void takeColumns() const;
    int column(const QString& field) const;

    mutable QSqlQuery m_query;
    mutable bool m_executed = false;
    mutable QHash<QString, int> m_columns;
    mutable QList<QVariantList> m_recent; // the records m_read - m_recent.size() .. m_read - 1
    mutable int m_read = 0;
    mutable bool m_atEnd = false;
};

} // namespace dv
