#pragma once

#include <QString>

// One constant per stored field name, made from the schema declaration: code names
// a field as field::IvSerial, and a misspelt name does not compile. A name that
// several tables share (IvMasterID, IvModDate, Name...) is one constant for all of
// them; which tables have it is the schema's to say, and a view refuses to read or
// write a field its table does not have. The calculated fields of the views are
// declared with the views (data_module.h).
namespace dv::field {

#define DV_TABLE(table, key)
#define DV_INDEX(index, ...)
#define DV_FIELD(name, type, width) inline const QString name = QStringLiteral(#name);
#define DV_FIELD_AGAIN(name, type, width)
#define DV_FIELD_ADDED(name, type, width) DV_FIELD(name, type, width)
#include "database/schema_fields.h"
#undef DV_TABLE
#undef DV_INDEX
#undef DV_FIELD
#undef DV_FIELD_AGAIN
#undef DV_FIELD_ADDED

} // namespace dv::field
