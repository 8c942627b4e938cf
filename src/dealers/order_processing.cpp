// Filling purchase orders from vault stock: the shipping step per pending line,
// and the split of a line that could not be filled whole into a filled line and a
// pending remainder, in the shipment's transaction.
#include "dealers/order_processing.h"

#include "database/data_module.h"
#include "database/field_names.h"
#include "dealers/order_lookups.h"

namespace dv {

namespace {

// The purchase orders in the order chosen, each once.
QList<PurchaseOrder> eachOnce(const QList<PurchaseOrder>& chosen)
{
    QList<PurchaseOrder> orders;
    for (const PurchaseOrder& order : chosen)
        if (std::none_of(orders.cbegin(), orders.cend(),
                         [&order](const PurchaseOrder& o) { return o.sameOrder(order); }))
            orders.append(order);
    return orders;
}

// The host's codes of the line still lead to a dealer and a template.
bool codesMatch(const DbConnection& db, const QVariantMap& line)
{
    return orderLineTarget(db, line.value(field::CMF).toString(), line.value(field::IvTagCode).toString())
        .has_value();
}

// After the shipping step: a line with a back order becomes a filled line for what
// it shipped and a new pending line (a copy of `asRead`) for the rest, or, having
// shipped nothing, one pending line for the rest. Returns whether a line was added.
bool splitBackOrder(DataModule& dm, int lineId, const QVariantMap& asRead)
{
    const QVariantMap line = orderLine(dm.connection(), lineId);
    const int backOrder = line.value(field::BackOrderQty).toInt();
    if (backOrder <= 0)
        return false;
    TableCursor& lines = dm.orderLines();
    const QVariantMap pendingAgain{
        {field::OrderQty, backOrder}, {field::BackOrderQty, QVariant()}, {field::ShipQty, QVariant()}};
    const int shipped = line.value(field::ShipQty).toInt();
    if (shipped <= 0) {
        lines.update(lineId, pendingAgain);
        return false;
    }
    lines.update(lineId, {{field::BackOrderQty, QVariant()},
                          {field::OrderChangeFlag, QVariant()},
                          {field::OrderQty, shipped}});
    QVariantMap remainder = asRead;
    remainder.remove(field::IdCode);
    remainder.insert(pendingAgain);
    lines.insert(remainder);
    return true;
}

} // namespace

QString noPurchaseOrdersText()
{
    return QStringLiteral("No purchase orders selected");
}

OrderProcessingOutcome processPurchaseOrders(DataModule& dm, const QList<PurchaseOrder>& chosen,
                                             const OrderLineShipping& ship,
                                             const std::function<void(int done, int total)>& progress)
{
    const DbConnection& db = dm.connection();
    const QList<PurchaseOrder> orders = eachOnce(chosen);
    OrderProcessingOutcome outcome;
    for (const PurchaseOrder& order : orders) {
        // The lines as they are before this processing: what it adds waits for the next.
        for (const QVariantMap& asRead : purchaseOrderLines(db, order)) {
            if (!isPendingLine(asRead))
                continue;
            ++outcome.pendingLines;
            const int lineId = asRead.value(field::IdCode).toInt();
            const QVariantMap line = orderLine(db, lineId);
            if (line.isEmpty() || !isPendingLine(line) || !codesMatch(db, line)) {
                ++outcome.skippedLines;
                continue;
            }
            bool split = false;
            const ShipmentOutcome shipped =
                ship(lineId, [&](const ShipmentOutcome&) { split = splitBackOrder(dm, lineId, asRead); });
            if (shipped.refused)
                ++outcome.refusedLines;
            if (shipped.quantity > 0)
                ++outcome.filledLines;
            if (split)
                ++outcome.backOrders;
        }
        ++outcome.purchaseOrders;
        if (progress)
            progress(outcome.purchaseOrders, int(orders.size()));
    }
    return outcome;
}

OrderProcessingOutcome processPurchaseOrders(DataModule& dm, Prompter& prompter, LogFile& detailLog,
                                             const QList<PurchaseOrder>& chosen,
                                             const std::function<void(int done, int total)>& progress,
                                             const QString& supportPhone)
{
    return processPurchaseOrders(
        dm, chosen,
        [&](int lineId, const ShipmentFollowUp& followUp) {
            return shipOrderLine(dm, prompter, detailLog, lineId, supportPhone, followUp);
        },
        progress);
}

} // namespace dv
