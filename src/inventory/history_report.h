#pragma once

#include "inventory/column_report.h"
#include "report/report.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace dv {

class DbConnection;

// The history of one vault item: its rows, the texts around them and the
// printed history report.

// How many history rows the item has.
int historyRowCount(const DbConnection& db, int detailId);
// "No History Available for <description>".
QString noHistoryText(const QString& description);
// "Inventory History - <serial> <description>": the history dialog's caption and
// the report's title.
QString historyCaption(const QString& serial, const QString& description);

// The item's history rows, oldest first, as the report prints them: ActionStr,
// IvClerk, Location (the dealer's name, "Vault" without a dealer), IvModDate (as
// stored), OldStatStr and StatStr.
QList<QVariantMap> itemHistoryRows(const DbConnection& db, int detailId);

// The columns of an item's history: Action, Clerk ID, Location, Date/Time, Old
// Status, New Status.
QList<ReportColumn> itemHistoryColumns();

// The history report (Letter, portrait): the title, the column headings, one
// line per history row, and "Printed" with the time and "Page" on every page.
report::Report historyReport(const QString& title, QList<QVariantMap> rows,
                             const QList<ReportColumn>& columns = itemHistoryColumns());

} // namespace dv
