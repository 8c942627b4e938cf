#pragma once

#include "report/report.h"

#include <QDate>

namespace dv {

class DbConnection;

// "ZEB DEALER MISSING DAMAGED RETURNED" (portrait): the dealer items that went
// missing, were damaged or were returned (M, D, R) with a last change from
// `from` to `to`, voids (items with a reason code) left out, of templates that
// are not retired, by dealer name and item, printed as runs of consecutive
// serials of one status (the template's begin template decides what follows a
// serial). Read as the report is laid out.
report::Report returnedInventoryReport(const DbConnection& db, const QDate& from, const QDate& to);

} // namespace dv
