#pragma once

#include "database/schema.h"

#include <QVariant>
#include <QVariantMap>

namespace dv {

// The value of `field` as it is stored: dates as ISO text ("yyyy-MM-dd"),
// timestamps "yyyy-MM-dd HH:mm:ss", booleans 0/1, an empty text as NULL.
// Throws dv::Error naming the field when a text is longer than its width or a
// number does not read as one.
QVariant toStorage(const FieldDef& field, const QVariant& value);

// The stored value read back: QDate, QDateTime, bool, int, or text (NULL as "").
QVariant fromStorage(const FieldDef& field, const QVariant& stored);

// Every value of `values` converted by ToStorage; unknown field names are an error.
QVariantMap toStorage(const TableDef& table, const QVariantMap& values);

} // namespace dv
