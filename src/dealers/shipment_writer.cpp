// The writing steps of a shipment: the dealer group, the items, the series'
// available count and the order line, all in one transaction.
#include "dealers/shipment_writer.h"
#include "database/field_names.h"

#include "core/clock.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

namespace {

// The purchase order number given to each new order line written for a manual order.
// recordOrderLine sets it only when no existing line is being updated.
const QString kManualOrderNumber = QStringLiteral("9999999");

// The date stamped on the dealer group, on the items moved to it and on the order line's ShipDate.
QDate today()
{
    return Clock::currentDateTime().date();
}

// Returns the first column of the first row, or a null QVariant when the query yields no row.
// Calling toInt on that null value gives 0.
QVariant integerField(const DbConnection& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = db.exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

// The keys of the `quantity` items from the first one, as far as they are Available
// one after the other.
QList<int> availableRun(const DbConnection& db, const ShipmentStart& start, int quantity)
{
    // Takes at most `quantity` items of the series, in key order, starting at the planned first
    // item.
    QSqlQuery q = db.exec(QStringLiteral("SELECT DetailIdCode, IvStat FROM %1 WHERE IvMasterID = ? AND "
                                         "DetailIdCode >= ? ORDER BY DetailIdCode LIMIT ?")
                              .arg(vaultTable("IvDetail")),
                          {start.masterId, start.firstDetailId, quantity});
    QList<int> keys;
    keys.reserve(quantity);
    // Stops at the first item that is not Available, so only an unbroken run is kept. For example,
    // with quantity 5 and statuses A, A, S, A, A, only the first two keys are returned.
    while (q.next() && q.value(1).toString() == item_status::Available)
        keys.append(q.value(0).toInt());
    return keys;
}

QString runOutText(const DbConnection& db, const ShipmentPlan& plan)
{
    // Counts every item of the series, whatever its status, for the log line.
    const int seriesItems =
        integerField(
            db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IvMasterID = ?").arg(vaultTable("IvDetail")),
            {plan.start.masterId})
            .toInt();
    return QStringLiteral("DB Error Assigning Inventory %1/%2 %3/%4")
        .arg(plan.start.firstSerial, plan.lastSerial)
        .arg(seriesItems)
        .arg(plan.quantity);
}

// The series' available count of a template without items: a counter lowered by what ships.
// Items' series are recounted by the ledger's move.
void lowerSeriesAvailable(DataModule& dm, const ShipmentPlan& plan)
{
    // Passes a negative delta, so shipping 50 units lowers the series' available count by 50.
    dm.ledger().changeSeriesAvailable(plan.start.masterId, -plan.quantity);
}

} // namespace

ShipmentDealer shipmentDealer(const DbConnection& db, int dealerId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT Name, ZEBCode, DMVLicense FROM %1 WHERE DealerIdCode = ?")
                              .arg(vaultTable("DVDealer")),
                          {dealerId});
    if (!q.next())
        throw Error(QStringLiteral("There is no dealer %1.").arg(dealerId));
    return {dealerId, q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

int createDealerGroup(DataModule& dm, const ShipmentPlan& plan)
{
    return dm.ledger().openDealerGroup({plan.dealer.dealerId, plan.start.masterId, plan.tpl.description,
                                        plan.start.firstSerial, plan.lastSerial, plan.quantity, today()});
}

void assignItemsToGroup(DataModule& dm, const ShipmentPlan& plan, int groupId)
{
    const QList<int> keys = availableRun(dm.connection(), plan.start, plan.quantity);
    // A shorter run means another write took items after planning. Throwing here, inside the
    // caller's transaction, also undoes the dealer group created just before.
    if (keys.size() < plan.quantity)
        throw ItemsRunOut(runOutText(dm.connection(), plan));
    dm.ledger().moveItemsToGroup(keys, groupId, plan.dealer.dealerId, today());
}

int recordOrderLine(DataModule& dm, const ShipmentPlan& plan, int groupId)
{
    const int shipped = plan.quantity;
    // A manual order (orderLineId 0) orders exactly what it ships, so it gets no back order. For
    // an order line, orderQty 10 with 4 shipped gives BackOrderQty 6.
    const int ordered = plan.orderLineId == 0 ? shipped : plan.orderQty;
    QVariantMap line{{field::DealerID, plan.dealer.dealerId},
                     {field::CMF, plan.dealer.zebCode},
                     {field::IvTagCode, plan.tpl.tagCode},
                     {field::IvTemplateID, plan.tpl.templateId},
                     {field::IvDescription, plan.tpl.description},
                     {field::RAVDealerID, plan.dealer.dmvLicense},
                     {field::ClerkID, dm.clerk()},
                     {field::ShipQty, shipped}};
    // A line that ships nothing keeps the series, group and date it had.
    if (shipped > 0) {
        line.insert(field::IvMasterID, plan.start.masterId);
        line.insert(field::IvGroupID, groupId);
        line.insert(field::ShipDate, today());
        line.insert(field::IvSerialBeg, plan.start.firstSerial);
        line.insert(field::IvSerialEnd, plan.lastSerial);
    }
    if (shipped != ordered)
        line.insert(field::BackOrderQty, ordered - shipped);
    TableCursor& lines = dm.orderLines();
    // An existing line is updated in place and keeps its own id. Only a new line gets the manual
    // order number and its OrderQty.
    if (plan.orderLineId != 0) {
        lines.update(plan.orderLineId, line);
        return plan.orderLineId;
    }
    line.insert(field::POnum, kManualOrderNumber);
    line.insert(field::OrderQty, ordered);
    return lines.insert(line);
}

ShipmentOutcome writeShipment(DataModule& dm, const ShipmentPlan& plan, const ShipmentFollowUp& followUp)
{
    // Every step runs inside this one command, so a throw from any step, including followUp,
    // leaves nothing written.
    return dm.runCommand([&] {
        ShipmentOutcome outcome;
        // With quantity 0, no group is opened, so groupId stays 0 and only the order line is
        // written.
        if (plan.quantity > 0) {
            outcome.groupId = createDealerGroup(dm, plan);
            // Item-by-item templates move the actual item rows. Other templates only lower the
            // series counter.
            if (plan.tpl.itemByItem())
                assignItemsToGroup(dm, plan, outcome.groupId);
            else
                lowerSeriesAvailable(dm, plan);
            outcome.quantity = plan.quantity;
            outcome.firstSerial = plan.start.firstSerial;
            outcome.lastSerial = plan.lastSerial;
        }
        // Written after the group, so the line can record its groupId.
        outcome.orderLineId = recordOrderLine(dm, plan, outcome.groupId);
        // Runs last, with the finished outcome, still inside the same transaction.
        if (followUp)
            followUp(outcome);
        return outcome;
    });
}

} // namespace dv
