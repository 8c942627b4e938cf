/*
 * Reads a query's current row into a map keyed by field names as the schema spells them.
 */
#include "database/result_row.h"

#include "database/schema.h"

#include <QSqlRecord>

namespace dv {

QString fieldSpelling(const QString& column, const QStringList& tables)
{
    // The first listed table that has the field decides its spelling; an unknown table name makes
    // tableDefinition throw.
    for (const QString& table : tables)
        if (const FieldDef* field = tableDefinition(table).field(column))
            return field->name;
    return column;
}

QVariantMap resultRow(const QSqlQuery& q, const QStringList& tables)
{
    QVariantMap row;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(fieldSpelling(record.fieldName(i), tables), q.isNull(i) ? QVariant() : q.value(i));
    return row;
}

} // namespace dv
