#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace dv {

class DbConnection;
class TableCursor;

// A purchase order: the order lines (IvOrders) of one dealer with one POnum.
struct PurchaseOrder
{
    int dealerId = 0;
    QString poNum; // empty for lines without one
    QString dealerName;
    QDate orderDate;

    bool sameOrder(const PurchaseOrder& other) const
    {
        return dealerId == other.dealerId && poNum == other.poNum;
    }
};

// The purchase-order list: each dealer, POnum and order date of the order lines
// that have at least one line of a template that is not retired (IvRetired blank
// or not "Y"), by dealer name, then POnum.
QList<PurchaseOrder> listPurchaseOrders(const DbConnection& db);

// The lines of the purchase order, retired templates included, in the order they
// were added; every field as stored (a blank one as a null value).
QList<QVariantMap> purchaseOrderLines(const DbConnection& db, const PurchaseOrder& order);
// One order line as stored; empty when there is none with that key.
QVariantMap orderLine(const DbConnection& db, int idCode);

// A line is pending (waits to be filled) while its ShipQty is blank or 0.
bool isPendingLine(const QVariantMap& line);

// Narrows the order-line view `lines` to the lines of `order` (none when null), or
// shows every line again.
void showPurchaseOrderLines(TableCursor& lines, const PurchaseOrder* order);
void showAllOrderLines(TableCursor& lines);

} // namespace dv
