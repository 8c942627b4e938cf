#pragma once

#include "report/row_source.h"

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>

namespace dv {

// Feeds a report from an executed query without holding its result: the
// records are read forward once, keeping only the last three (all the layout
// looks at). Set the query forward-only before executing it.
class SqlRowSource : public report::RowSource
{
public:
    explicit SqlRowSource(QSqlQuery query) : m_query(std::move(query)) {}

    bool hasRow(int row) const override;
    QVariant value(int row, const QString& field) const override;

private:
    static constexpr int window = 3;

    mutable QSqlQuery m_query;
    mutable QList<QSqlRecord> m_recent; // the records m_read - m_recent.size() .. m_read - 1
    mutable int m_read = 0;
    mutable bool m_atEnd = false;
};

} // namespace dv
