/*
 * Reads one vault item's history from IvHistry, joined to the dealer table, turns the stored codes
 * into text and prints the rows through columnReport. The keys itemHistoryRows writes are the
 * field names itemHistoryColumns prints, including the local Location key, so the two must change
 * together.
 */
#include "inventory/history_report.h"

#include "core/vocabularies.h"
#include "database/data_module.h"
#include "inventory/column_report.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

using namespace report;

namespace {

// Where the item was: the dealer's name, or the vault.
const QString kLocation = QStringLiteral("Location");

} // namespace

QList<ReportColumn> itemHistoryColumns()
{
    // Each column starts two points after the previous one ends, e.g. Action 0+80 leaves Clerk ID
    // at 82; the last column ends at 478+62 = 540.
    return {{QStringLiteral("Action"), field::ActionStr, 0, 80},
            {QStringLiteral("Clerk ID"), field::IvClerk, 82, 56},
            {QStringLiteral("Location"), kLocation, 140, 170},
            {QStringLiteral("Date/Time"), field::IvModDate, 312, 100, ReportColumn::Kind::Date},
            {QStringLiteral("Old Status"), field::OldStatStr, 414, 63},
            {QStringLiteral("New Status"), field::StatStr, 478, 62}};
}

int historyRowCount(const DbConnection& db, int detailId)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IvDetailID = ?").arg(vaultTable("IvHistry")),
                {detailId});
    // Gives 0 if the query returns no row.
    return q.next() ? q.value(0).toInt() : 0;
}

QString noHistoryText(const QString& description)
{
    return QStringLiteral("No History Available for ") + description;
}

QString historyCaption(const QString& serial, const QString& description)
{
    return QStringLiteral("Inventory History - %1 %2").arg(serial, description);
}

QList<QVariantMap> itemHistoryRows(const DbConnection& db, int detailId)
{
    // The LEFT JOIN keeps history rows whose dealer is missing or not in DVDealer; for those
    // d.DealerIdCode is null.
    QSqlQuery q = db.exec(QStringLiteral("SELECT h.IvAction, h.IvClerk, d.DealerIdCode, d.Name, h.IvModDate, "
                                         "h.IvOldStat, h.IvNewStat FROM %1 h "
                                         "LEFT JOIN %2 d ON d.DealerIdCode = h.IvDealerID "
                                         "WHERE h.IvDetailID = ? ORDER BY h.HistoryIdCode")
                              .arg(vaultTable("IvHistry"), vaultTable("DVDealer")),
                          {detailId});
    QList<QVariantMap> rows;
    // Action and status codes are turned into text through actionText and statusText; the date is
    // kept as the stored string.
    while (q.next())
        rows.append({{field::ActionStr, actionText(q.value(0).toString())},
                     {field::IvClerk, q.value(1).toString()},
                     {kLocation, q.value(2).isNull() ? QStringLiteral("Vault") : q.value(3).toString()},
                     {field::IvModDate, q.value(4).toString()},
                     {field::OldStatStr, statusText(q.value(5).toString())},
                     {field::StatStr, statusText(q.value(6).toString())}});
    return rows;
}

Report historyReport(const QString& title, QList<QVariantMap> rows, const QList<ReportColumn>& columns)
{
    // The rows are moved into the RowList that the report holds shared.
    return columnReport(title, columns, std::make_shared<RowList>(std::move(rows)),
                        QStringLiteral("Printed {date} {time}"));
}

} // namespace dv
