#pragma once

#include "report/report.h"

#include <QDate>
#include <QList>
#include <QVariantMap>

namespace dv {

class DbConnection;

// The Title Form Control Sheet of a printed title file: the forms the file's runs
// used, the voids listed by kind, and the totals the supervisor signs off.

// The TitleDtl rows whose IvTitleFileDate is the file's date, by IvStat, then IvSerial.
QList<QVariantMap> controlSheetRows(const DbConnection& db, const QDate& fileDate);

// The report (Letter, portrait, 0.5-inch margins, the voids in 4 columns).
report::Report titleControlSheet(const QDate& fileDate, QList<QVariantMap> rows);

} // namespace dv
