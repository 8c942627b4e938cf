// The dealers' commands and the host's files as steps.
#include "core/clock.h"
#include "dealers/dealer_group_commands.h"
#include "dealers/order_import.h"
#include "dealers/order_processing.h"
#include "dealers/order_records.h"
#include "dealers/packing_lists.h"
#include "host/inventory_batch.h"
#include "model/model_commands.h"
#include "support/file_contents.h"

namespace dv::test::model {

namespace {

// value() gives a default ModelTemplate for an index outside modelTemplates(), and its description
// is then looked up like any other.
int templateKey(const ModelAgency& agency, int index)
{
    return agency.templateId(modelTemplates().value(index).description);
}

// args: dealer, template, units.
Outcome shipByHand(ModelAgency& agency, const QList<int>& args)
{
    // The dealer is counted round among the existing ones, so any args[0] names one. With no
    // dealers pick gives 0, which is passed on as it is.
    const ShipmentOutcome shipment =
        shipManualOrder(*agency.dm, agency.prompter, *agency.detailLog, pick(agency.dealerKeys(), args[0]),
                        templateKey(agency, args[1]), args[2]);
    // A shipment that moved nothing counts as refused even when the refused flag is unset, and
    // reports the last message the clerk saw.
    if (shipment.refused || shipment.quantity == 0)
        return Outcome::refused(agency.prompter.last());
    return Outcome::done(QStringLiteral("group %1").arg(shipment.groupId));
}

// args: dealer, template, quantity, purchase order number. The host's order line is added to
// the order file, which is then imported.
Outcome importOrder(ModelAgency& agency, const QList<int>& args)
{
    const int dealer = pick(agency.dealerKeys(), args[0]);
    if (!dealer)
        return Outcome::skipped(QStringLiteral("no dealers"));
    const QString reports = agency.environment.reportsFolder();
    const QString path = reports + orderFileName();
    // The line is added to what the order file already holds, not written over it. The issue date
    // is fixed, and the purchase order number is padded to six digits: 42 gives "P000042".
    writeFile(path, readFile(path) + orderLine(agency.dealerField(dealer, field::ZEBCode).toString(),
                                               modelTemplates().value(args[1]).tagCode,
                                               QString::number(args[2]), QStringLiteral("20260305"),
                                               QStringLiteral("P%1").arg(args[3], 6, 10, QLatin1Char('0'))));
    // An empty error text means the import went through; any other text becomes the refusal.
    const OrderImportOutcome imported = importNewOrders(*agency.dm, reports);
    return imported.error.isEmpty() ? Outcome::done(QStringLiteral("%1 imported").arg(imported.imported))
                                    : Outcome::refused(imported.error);
}

Outcome processOrder(ModelAgency& agency, const QList<int>& args)
{
    const QList<PurchaseOrder> orders = listPurchaseOrders(agency.dm->connection());
    if (orders.isEmpty())
        return Outcome::skipped(QStringLiteral("no purchase orders"));
    const OrderProcessingOutcome processed = processPurchaseOrders(
        *agency.dm, agency.prompter, *agency.detailLog, {orders[(qMax(args[0], 1) - 1) % orders.size()]});
    return Outcome::done(
        QStringLiteral("%1 filled, %2 back orders").arg(processed.filledLines).arg(processed.backOrders));
}

// args: the ordinal among the dealers with unprinted groups.
Outcome commitPacking(ModelAgency& agency, const QList<int>& args)
{
    const QList<PackingDealer> dealers = dealersWithUnprintedGroups(agency.dm->connection());
    if (dealers.isEmpty())
        return Outcome::skipped(QStringLiteral("no unprinted groups"));
    // The dealer is counted round the same way among those with unprinted groups only.
    const int dealer = dealers[(qMax(args[0], 1) - 1) % dealers.size()].dealerId;
    const QList<int> groups = groupKeysOf(packingListRows(agency.dm->connection(), {dealer}));
    // The date comes from Clock, so a fixed clock writes the same records on every run.
    const PackingCommitOutcome committed = commitPackingLists(*agency.dm, agency.environment.reportsFolder(),
                                                              groups, Clock::currentDateTime().date());
    return Outcome::done(QStringLiteral("%1 records").arg(committed.recordsWritten));
}

Outcome onGroup(ModelAgency& agency, int ordinal, const std::function<Outcome(int)>& command)
{
    const int group = pick(agency.groupKeys(), ordinal);
    return group ? command(group) : Outcome::skipped(QStringLiteral("no groups"));
}

// The groups whose status and printed mark pass `test`.
QList<int> groupsWhere(const ModelAgency& agency, const std::function<bool(const QString&, bool)>& test)
{
    // The groups keep the order of groupKeys(), so an ordinal picks the same group on every
    // replay.
    QList<int> out;
    for (int group : agency.groupKeys()) {
        const QVariantMap row = agency.row("IvGroups", group);
        if (test(row.value(field::IvStat).toString(), row.value(field::IvPrint).toBool()))
            out.append(group);
    }
    return out;
}

// A button of Dealer Shipping Detail on the ordinal-th of the groups it is enabled for.
Outcome onEnabledGroup(ModelAgency& agency, int ordinal, bool ShippingDetailRules::*button,
                       const std::function<void(int)>& command)
{
    // The member pointer chooses which flag of the rules decides, and the rules come from the
    // group's status and printed mark.
    const QList<int> enabled = groupsWhere(agency, [&](const QString& status, bool printed) {
        return shippingDetailRules(status, printed).*button;
    });
    if (enabled.isEmpty())
        return Outcome::skipped(QStringLiteral("no group to press it for"));
    // The ordinal is counted round among the enabled groups only.
    command(pick(enabled, ordinal));
    return Outcome::done();
}

// "&Received" on the ordinal-th printed group in status G; on any group (which it refuses)
// when there is none.
Outcome markReceived(ModelAgency& agency, int ordinal)
{
    const QList<int> shipped =
        groupsWhere(agency, [](const QString& status, bool printed) { return status == "G" && printed; });
    // When no printed group in status G exists, the ordinal picks from all groups instead, so the
    // command's refusal is exercised too.
    return onGroup(agency, ordinal, [&](int group) {
        return Outcome::of(markGroupReceived(*agency.dm, shipped.isEmpty() ? group : pick(shipped, ordinal)),
                           agency);
    });
}

// args: group, first item, count, letter.
Outcome changeStatus(ModelAgency& agency, const QList<int>& args)
{
    const int group = pick(agency.itemGroupKeys(), args[0]);
    const QList<int> items = pickRun(agency.groupItems(group), args[1], args[2]);
    // Only groups that hold items are offered, so an empty run means there is no such group.
    if (items.isEmpty())
        return Outcome::skipped(QStringLiteral("no group with items"));
    // The status letter is looked up by index among what letters('l') gives, and the count
    // returned is reported as held.
    const int held = changeItemStatus(*agency.dm, group, items, letters('l').value(args[3]));
    return Outcome::done(QStringLiteral("%1 held").arg(held));
}

// One line of the host's inventory batch: issue date, count, serial, status, host clerk.
QString batchRecord(const QString& serial, int count, const QString& status)
{
    // The record starts blank and only the fields written here are filled, with a fixed issue date
    // and host clerk so the batch line repeats across runs.
    QString line = vura::blankRecord();
    vura::writeField(line, 0, QStringLiteral("20260310"));
    vura::writeField(line, 4, QString::number(count));
    vura::writeField(line, 6, serial);
    vura::writeField(line, 8, status);
    vura::writeField(line, 14, QStringLiteral("HOSTCLK1"));
    return line;
}

// args: item, count, host status.
Outcome hostBatch(ModelAgency& agency, const QList<int>& args)
{
    // Mostly items the dealers hold; the vault's when no dealer holds any.
    const QList<int> dealerItems = agency.dealerItemKeys();
    // Items the dealers hold are chosen when there are any; otherwise any item of the vault.
    const int item = pick(dealerItems.isEmpty() ? agency.itemKeys() : dealerItems, args[0]);
    if (!item)
        return Outcome::skipped(QStringLiteral("no items"));
    const QString reports = agency.environment.reportsFolder();
    const QString serial = agency.row("IvDetail", item).value(field::IvSerial).toString();
    // The batch file is written afresh with this one Latin-1 record ended by CR LF, not appended
    // to.
    writeFile(reports + inventoryBatchFileName(),
              batchRecord(serial, args[1], letters('h').value(args[2])).toLatin1() + "\r\n");
    const BatchOutcome batch =
        applyInventoryBatch(*agency.dm, agency.prompter, *agency.batchExceptions, reports);
    if (batch.result != BatchOutcome::Result::Applied)
        return Outcome::refused(batch.reason.isEmpty() ? QStringLiteral("not applied") : batch.reason);
    return Outcome::done(QStringLiteral("%1 not applied").arg(batch.notApplied));
}

} // namespace

// runStep looks a kind up in this table together with the vault and care tables. The lambdas only
// pass the right arguments on.
const QHash<Kind, StepCommand>& dealerCommands()
{
    static const QHash<Kind, StepCommand> commands{
        {Kind::ShipByHand, shipByHand},
        {Kind::ImportOrder, importOrder},
        {Kind::ProcessOrder, processOrder},
        {Kind::PackingCommit, commitPacking},
        {Kind::Received, [](ModelAgency& a, const QList<int>& args) { return markReceived(a, args[0]); }},
        {Kind::Returned,
         [](ModelAgency& a, const QList<int>& args) {
             // returnGroup's result is not looked at, so the step is done once the button is
             // pressed on an enabled group.
             return onEnabledGroup(a, args[0], &ShippingDetailRules::returnedEnabled,
                                   [&](int g) { returnGroup(*a.dm, g); });
         }},
        {Kind::ChangeDealer,
         [](ModelAgency& a, const QList<int>& args) {
             return onEnabledGroup(a, args[0], &ShippingDetailRules::changeDealerEnabled, [&](int g) {
                 // The new dealer is counted round among all dealers.
                 changeGroupDealer(*a.dm, g, pick(a.dealerKeys(), args[1]));
             });
         }},
        {Kind::ChangeStatus, changeStatus},
        {Kind::HostBatch, hostBatch},
    };
    return commands;
}

} // namespace dv::test::model
