/*
 * Reads purchase orders out of the order lines and narrows an order-line view to one of them.
 * listPurchaseOrders builds each order from the distinct dealer, POnum and date of its lines.
 * purchaseOrderLines and showPurchaseOrderLines both pick an order's lines through orderCondition,
 * so the query and the view filter agree on which lines belong to an order.
 */
#include "dealers/purchase_orders.h"

#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/result_row.h"
#include "database/schema.h"
#include "database/table_cursor.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

namespace {

// Bound as a parameter, so only IvRetired equal to exactly "Y" drops a template.
const QString kRetired = QStringLiteral("Y");

// The condition that picks the lines of one purchase order, and its values.
std::pair<QString, QVariantList> orderCondition(const PurchaseOrder& order)
{
    // An empty POnum is matched with IS NULL, because "= ?" with a null value matches no row; a
    // dealer's lines without a POnum form one order.
    if (order.poNum.isEmpty())
        return {QStringLiteral("DealerID = ? AND POnum IS NULL"), {order.dealerId}};
    return {QStringLiteral("DealerID = ? AND POnum = ?"), {order.dealerId, order.poNum}};
}

QVariantMap storedRow(const QSqlQuery& q)
{
    return resultRow(q, {QStringLiteral("IvOrders")});
}

} // namespace

QList<PurchaseOrder> listPurchaseOrders(const DbConnection& db)
{
    // The date is part of the DISTINCT, so an order whose lines carry two different OrderDates is
    // listed twice.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT DISTINCT o.POnum, d.Name, o.DealerID, o.OrderDate "
                               "FROM %1 o, %2 d, %3 t "
                               "WHERE d.DealerIdCode = o.DealerID AND o.IvTemplateID = t.TemplateIdCode "
                               "AND (t.IvRetired IS NULL OR t.IvRetired <> ?) "
                               "ORDER BY d.Name, o.POnum")
                    .arg(vaultTable("IvOrders"), vaultTable("DVDealer"), vaultTable("IvTplate")),
                {kRetired});
    QList<PurchaseOrder> orders;
    while (q.next())
        orders.append({q.value(2).toInt(), q.value(0).toString(), q.value(1).toString(),
                       QDate::fromString(q.value(3).toString(), Qt::ISODate)});
    return orders;
}

QList<QVariantMap> purchaseOrderLines(const DbConnection& db, const PurchaseOrder& order)
{
    const auto [condition, params] = orderCondition(order);
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY IdCode").arg(vaultTable("IvOrders"), condition),
        params);
    QList<QVariantMap> lines;
    while (q.next())
        lines.append(storedRow(q));
    return lines;
}

QVariantMap orderLine(const DbConnection& db, int idCode)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT * FROM %1 WHERE IdCode = ?").arg(vaultTable("IvOrders")), {idCode});
    return q.next() ? storedRow(q) : QVariantMap();
}

bool isPendingLine(const QVariantMap& line)
{
    // A blank ShipQty gives 0 from toInt, so it also counts as pending.
    return line.value(field::ShipQty).toInt() == 0;
}

void showPurchaseOrderLines(TableCursor& lines, const PurchaseOrder* order)
{
    if (!order) {
        // "1 = 0" matches no row, so a null order leaves the view empty.
        lines.setFilter(QStringLiteral("1 = 0"));
    } else {
        const auto [condition, params] = orderCondition(*order);
        lines.setFilter(condition, params);
    }
    // A view already filtered reads its rows again on the new filter.
    if (!lines.filtered())
        lines.setFiltered(true);
}

void showAllOrderLines(TableCursor& lines)
{
    lines.setFiltered(false);
    lines.setFilter({});
}

} // namespace dv
