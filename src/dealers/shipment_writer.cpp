// The writing steps of a shipment: the dealer group, the items, the series'
// available count and the order line, all in one transaction.
#include "dealers/shipment_writer.h"

#include "core/clock.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

namespace {

const QString kManualOrderNumber = QStringLiteral("9999999");

QDate today()
{
    return Clock::currentDateTime().date();
}

QVariant integerField(const DbConnection& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = db.exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

// The keys of the `quantity` items from the first one, as far as they are Available
// one after the other.
QList<int> availableRun(const DbConnection& db, const ShipmentStart& start, int quantity)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DetailIdCode, IvStat FROM %1 WHERE IvMasterID = ? AND "
                                         "DetailIdCode >= ? ORDER BY DetailIdCode LIMIT ?")
                              .arg(vaultTable("IvDetail")),
                          {start.masterId, start.firstDetailId, quantity});
    QList<int> keys;
    keys.reserve(quantity);
    while (q.next() && q.value(1).toString() == item_status::Available)
        keys.append(q.value(0).toInt());
    return keys;
}

QString runOutText(const DbConnection& db, const ShipmentPlan& plan)
{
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

void lowerSeriesAvailable(DataModule& dm, const ShipmentPlan& plan)
{
    const int available =
        integerField(
            dm.connection(),
            QStringLiteral("SELECT IvAvailable FROM %1 WHERE MasterIdCode = ?").arg(vaultTable("IvMaster")),
            {plan.start.masterId})
            .toInt();
    dm.series().update(plan.start.masterId, {{QStringLiteral("IvAvailable"), available - plan.quantity}});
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
    return dm.groups().insert({{QStringLiteral("IvDealerID"), plan.dealer.dealerId},
                               {QStringLiteral("IvMasterID"), plan.start.masterId},
                               {QStringLiteral("IvDescription"), plan.tpl.description},
                               {QStringLiteral("IvSerialBeg"), plan.start.firstSerial},
                               {QStringLiteral("IvSerialEnd"), plan.lastSerial},
                               {QStringLiteral("IvCount"), plan.quantity},
                               {QStringLiteral("IvAvailable"), plan.quantity},
                               {QStringLiteral("IvRcvdDate"), today()},
                               {QStringLiteral("IvPrint"), false},
                               {QStringLiteral("IvStat"), item_status::Shipped}});
}

void assignItemsToGroup(DataModule& dm, const ShipmentPlan& plan, int groupId)
{
    const QList<int> keys = availableRun(dm.connection(), plan.start, plan.quantity);
    if (keys.size() < plan.quantity)
        throw ItemsRunOut(runOutText(dm.connection(), plan));
    // Through the group's item view: the new group's items show there at once.
    dm.groupItems().updateMany(keys, {{QStringLiteral("IvGroupID"), groupId},
                                      {QStringLiteral("IvDealerID"), plan.dealer.dealerId},
                                      {QStringLiteral("IvStat"), item_status::Shipped},
                                      {QStringLiteral("IvAssignDate"), today()}});
}

int recordOrderLine(DataModule& dm, const ShipmentPlan& plan, int groupId)
{
    const int shipped = plan.quantity;
    const int ordered = plan.orderLineId == 0 ? shipped : plan.orderQty;
    QVariantMap line{{QStringLiteral("DealerID"), plan.dealer.dealerId},
                     {QStringLiteral("CMF"), plan.dealer.zebCode},
                     {QStringLiteral("IvTagCode"), plan.tpl.tagCode},
                     {QStringLiteral("IvTemplateID"), plan.tpl.templateId},
                     {QStringLiteral("IvDescription"), plan.tpl.description},
                     {QStringLiteral("RAVDealerID"), plan.dealer.dmvLicense},
                     {QStringLiteral("ClerkID"), dm.clerk()},
                     {QStringLiteral("ShipQty"), shipped}};
    // A line that ships nothing keeps the series, group and date it had.
    if (shipped > 0) {
        line.insert(QStringLiteral("IvMasterID"), plan.start.masterId);
        line.insert(QStringLiteral("IvGroupID"), groupId);
        line.insert(QStringLiteral("ShipDate"), today());
        line.insert(QStringLiteral("IvSerialBeg"), plan.start.firstSerial);
        line.insert(QStringLiteral("IvSerialEnd"), plan.lastSerial);
    }
    if (shipped != ordered)
        line.insert(QStringLiteral("BackOrderQty"), ordered - shipped);
    TableCursor& lines = dm.orderLines();
    if (plan.orderLineId != 0) {
        lines.update(plan.orderLineId, line);
        return plan.orderLineId;
    }
    line.insert(QStringLiteral("POnum"), kManualOrderNumber);
    line.insert(QStringLiteral("OrderQty"), ordered);
    return lines.insert(line);
}

ShipmentOutcome writeShipment(DataModule& dm, const ShipmentPlan& plan)
{
    return dm.runCommand([&] {
        ShipmentOutcome outcome;
        if (plan.quantity > 0) {
            outcome.groupId = createDealerGroup(dm, plan);
            if (plan.tpl.itemByItem())
                assignItemsToGroup(dm, plan, outcome.groupId);
            lowerSeriesAvailable(dm, plan);
            outcome.quantity = plan.quantity;
            outcome.firstSerial = plan.start.firstSerial;
            outcome.lastSerial = plan.lastSerial;
        }
        outcome.orderLineId = recordOrderLine(dm, plan, outcome.groupId);
        return outcome;
    });
}

} // namespace dv
