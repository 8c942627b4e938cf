#include "inventory/history_report.h"

#include "core/vocabularies.h"
#include "database/data_module.h"
#include "report/report_fonts.h"

#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

using namespace report;

namespace {

// Where the item was: the dealer's name, or the vault.
const QString kLocation = QStringLiteral("Location");

} // namespace

QList<HistoryColumn> itemHistoryColumns()
{
    return {{QStringLiteral("Action"), field::ActionStr, 0, 80},
            {QStringLiteral("Clerk ID"), field::IvClerk, 82, 56},
            {QStringLiteral("Location"), kLocation, 140, 170},
            {QStringLiteral("Date/Time"), field::IvModDate, 312, 100},
            {QStringLiteral("Old Status"), field::OldStatStr, 414, 63},
            {QStringLiteral("New Status"), field::StatStr, 478, 62}};
}

int historyRowCount(const DbConnection& db, int detailId)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IvDetailID = ?").arg(vaultTable("IvHistry")),
                {detailId});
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
    QSqlQuery q = db.exec(QStringLiteral("SELECT h.IvAction, h.IvClerk, d.DealerIdCode, d.Name, h.IvModDate, "
                                         "h.IvOldStat, h.IvNewStat FROM %1 h "
                                         "LEFT JOIN %2 d ON d.DealerIdCode = h.IvDealerID "
                                         "WHERE h.IvDetailID = ? ORDER BY h.HistoryIdCode")
                              .arg(vaultTable("IvHistry"), vaultTable("DVDealer")),
                          {detailId});
    QList<QVariantMap> rows;
    while (q.next())
        rows.append({{field::ActionStr, actionText(q.value(0).toString())},
                     {field::IvClerk, q.value(1).toString()},
                     {kLocation, q.value(2).isNull() ? QStringLiteral("Vault") : q.value(3).toString()},
                     {field::IvModDate, q.value(4).toString()},
                     {field::OldStatStr, statusText(q.value(5).toString())},
                     {field::StatStr, statusText(q.value(6).toString())}});
    return rows;
}

Report historyReport(const QString& title, QList<QVariantMap> rows, const QList<HistoryColumn>& columns)
{
    Report r;
    r.name = title;
    r.rows = std::make_shared<RowList>(std::move(rows));
    const qreal w = r.width();
    r.title.setHeight(34).add(Item::text(title).at(0, 0, w, 24).font(sansFont(14, true)).center());
    r.columnHeader.setHeight(20).add(Item::line(0, 17, w, 17));
    Band& detail = r.addDetail(15);
    for (const HistoryColumn& c : columns) {
        r.columnHeader.add(Item::text(c.heading).at(c.x, 2, c.width, 14).font(sansFont(10, true)));
        Item item = c.field == field::IvModDate ? Item::date(c.field) : Item::field(c.field);
        detail.add(item.at(c.x, 1, c.width, 13).font(sansFont(9)));
    }
    r.pageFooter.setHeight(16)
        .add(Item::line(0, 1, w, 1))
        .add(Item::format(QStringLiteral("Printed {date} {time}")).at(0, 3, 250, 12).font(sansFont(8)))
        .add(Item::format(QStringLiteral("Page {page}")).at(w - 150, 3, 150, 12).font(sansFont(8)).right());
    return r;
}

} // namespace dv
