#pragma once

#include "report/report.h"

#include <QDate>

namespace dv {

class DbConnection;

// What the shipped/on-hand audit covers.
struct DealerAuditSelection
{
    QDate asOf;                           // items last changed on or before this day
    QString status = QStringLiteral("G"); // G shipped, S on hand
    int dealerId = 0;                     // 0: all dealers
};

// The day ten days before `today`: the as-of date shown after each sign-in.
QDate overTenDays(const QDate& today);

// "SHIPPED/ON-HAND DEALER INVENTORY LIST AS OF <date>" (landscape): the
// selection's items of templates that are not retired, by dealer name, series
// and item, printed as runs of consecutive serials (the series mask of each
// serial decides what follows it). Read as the report is laid out.
report::Report dealerAuditReport(const DbConnection& db, const DealerAuditSelection& selection);

} // namespace dv
