/*
 * Reads one item by its DetailIdCode with a single query that left-joins the item's group for its
 * description. It then fills an ItemDetail from the first row, turning the dealer code into a
 * name, the status code into text and the date strings into dates.
 */
#include "inventory/vault_item_detail.h"

#include "core/vocabularies.h"
#include "database/data_module.h"

#include <QSqlQuery>

namespace dv {

std::optional<ItemDetail> readItemDetail(DataModule& dm, int detailId)
{
    QSqlQuery q = dm.connection().exec(
        QStringLiteral(
            "SELECT i.IvDealerID, g.IvDescription, i.IvSerial, i.IvStat, i.IvPoliceID, i.IvReasonCode, "
            "i.IvIssueDate, i.IvAssignDate, i.IvRcvdDate, i.IvModDate, i.IvClerk FROM %1 i "
            "LEFT JOIN %2 g ON g.GroupIdCode = i.IvGroupID WHERE i.DetailIdCode = ?")
            .arg(SqlDialect::sqlName(QStringLiteral("IvDetail")),
                 SqlDialect::sqlName(QStringLiteral("IvGroups"))),
        {detailId});
    // No row means there is no item with that ID, and the caller gets an empty optional.
    if (!q.next())
        return std::nullopt;
    // A missing or non-ISO date string yields an invalid QDate, not an error.
    const auto date = [&](int column) { return QDate::fromString(q.value(column).toString(), Qt::ISODate); };
    ItemDetail d;
    d.dealer = dm.dealerName(q.value(0).toString());
    d.series = q.value(1).toString();
    d.serial = q.value(2).toString();
    d.status = statusText(q.value(3).toString());
    d.policeReport = q.value(4).toString();
    d.reasonCode = q.value(5).toString();
    d.issued = date(6);
    d.assigned = date(7);
    d.received = date(8);
    d.modified = date(9);
    d.clerk = q.value(10).toString();
    return d;
}

} // namespace dv
