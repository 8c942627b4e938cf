#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace dv {

// The result column `column` under the name the first of `tables` that has the field
// spells it (the server gives unquoted names back in lower case); any other name as it
// stands.
QString fieldSpelling(const QString& column, const QStringList& tables);

// The current row of `q`, a query of `tables`: each value under its field's name as
// the schema spells it (fieldSpelling), a blank (NULL) as an invalid QVariant on every
// engine.
QVariantMap resultRow(const QSqlQuery& q, const QStringList& tables);

} // namespace dv
