/*
 * Defines the commands the crash suite stops midway and the helpers that set a practice agency up
 * for them. Each CrashCommand pairs a prepare step, which builds stock, groups, host files or an
 * archive, with a run step that performs the command itself; makeCommands builds the list once and
 * crashCommand finds one by name. The helpers read the database through value and keys, and
 * refuseIfShown turns any error or warning the recording prompter has kept into an Error, so no
 * preparation goes on past a refused step.
 */
#include "crash/crash_commands.h"
#include "database/field_names.h"

#include "app/practice_host_files.h"
#include "backup/backup_job.h"
#include "backup/restore_job.h"
#include "core/activity_logs.h"
#include "core/clock.h"
#include "core/errors.h"
#include "crash/crash_agency.h"
#include "database/record_edit.h"
#include "dealers/dealer_group_commands.h"
#include "dealers/order_import.h"
#include "dealers/order_processing.h"
#include "dealers/packing_lists.h"
#include "dealers/purchase_orders.h"
#include "dealers/shipping.h"
#include "host/host_file_names.h"
#include "host/inventory_batch.h"
#include "inventory/receiving.h"
#include "inventory/template_commands.h"
#include "repair/purge.h"

#include <QSqlQuery>

namespace dv::crash {

namespace {

// A template of the agency's own for the crash runs, so that its series are the only
// stock a shipment can take from.
const QString kDescription = QStringLiteral("CRASH RUN FORMS");
// Used as the template's tag code and as the item code of every order line, so imported orders all
// point at the crash template.
const QString kTagCode = QStringLiteral("CRF");
// Sizes: large enough that a stop lands inside the writes, small enough for a test run.
constexpr int kSeriesItems = 10000; // the most one series may hold
// Equal to kSeriesItems, so one shipment takes as many items as one received series.
constexpr int kGroupItems = 10000;
// 10000 items at 10 a line make 1000 batch lines.
constexpr int kItemsPerBatchLine = 10;
// The import reads many lines in one transaction; processing ships each line in a
// transaction of its own, and the packing-list commit takes a group per line.
constexpr int kImportedOrderLines = 3000;
// The restore archive holds three full series, 30000 items.
constexpr int kArchivedSeries = 3;
constexpr int kProcessedOrderLines = 40;
constexpr int kPackedOrderLines = 1000;
// At 5 units a line, 40 processed lines need 200 items and 1000 packed lines need 5000.
constexpr int kOrderLineUnits = 5;
// Ten consecutive order lines share one purchase order number.
constexpr int kOrderLinesPerPurchaseOrder = 10;

QString archivePath(CrashAgency& agency)
{
    // Prepare and run of the restore command build the same path, so the run finds the archive
    // prepare made.
    return agency.environment().applicationDataDirectory() + QStringLiteral("crash-archive.zip");
}

QVariant value(CrashAgency& agency, const QString& sql, const QVariantList& params = {})
{
    QSqlQuery q = agency.dm().connection().exec(sql, params);
    // First column of the first row, or an invalid QVariant when the query returns no row, which
    // toInt turns into 0.
    return q.next() ? q.value(0) : QVariant();
}

QList<int> keys(CrashAgency& agency, const QString& sql, const QVariantList& params = {})
{
    QSqlQuery q = agency.dm().connection().exec(sql, params);
    QList<int> out;
    while (q.next())
        out.append(q.value(0).toInt());
    return out;
}

void refuseIfShown(CrashAgency& agency, const QString& step)
{
    // The flag is sticky, so this also throws for an error or warning kept by an earlier step; the
    // message joins every text shown so far.
    if (agency.prompter().refused())
        throw Error(step + QStringLiteral(" was refused: ") +
                    agency.prompter().shown().join(QLatin1Char(' ')));
}

// A printed group of kGroupItems items at the first dealer.
void prepareShippedGroup(CrashAgency& agency)
{
    addCrashTemplate(agency);
    receiveCrashItems(agency, kGroupItems);
    // The new group is marked printed at once; the received and returned preparations build on
    // this.
    setGroupPrinted(agency.dm(), shipCrashItems(agency, kGroupItems), true);
}

void prepareReceivedGroup(CrashAgency& agency)
{
    prepareShippedGroup(agency);
    if (!markGroupReceived(agency.dm(), crashGroup(agency)))
        throw Error(QStringLiteral("The crash group could not be marked received."));
}

// A batch over the crash group, kItemsPerBatchLine items a line, every host status in turn.
void writeBatch(CrashAgency& agency)
{
    // Each character is one host status code; batch line n takes the character at n % 8, so
    // consecutive lines cycle through all eight.
    const QString statuses = QStringLiteral("IOVDMRST");
    const QDate yesterday = Clock::currentDateTime().date().addDays(-1);
    QStringList records;
    for (int line = 0; line * kItemsPerBatchLine < kGroupItems; ++line) {
        const int first = 1000000 + line * kItemsPerBatchLine;
        // The numbers are field positions in the host record; positions not listed are left to
        // vuraRecord.
        records.append(vuraRecord({{0, hostDate(yesterday)},
                                   {4, QString::number(kItemsPerBatchLine)},
                                   {6, QStringLiteral("K%1").arg(first)},
                                   {7, QStringLiteral("K%1").arg(first + kItemsPerBatchLine - 1)},
                                   {8, statuses.at(line % statuses.size())},
                                   {13, QStringLiteral("1")},
                                   {14, hostClerk()}}));
    }
    // A serial the agency never had: the batch's one line for the exceptions log.
    records.append(vuraRecord({{0, hostDate(yesterday)},
                               {4, QStringLiteral("1")},
                               {6, QStringLiteral("K9999999")},
                               {8, QStringLiteral("I")},
                               {13, QStringLiteral("1")},
                               {14, hostClerk()}}));
    writeHostFile(agency.environment().reportsFolder(), inventoryBatchFileName(), records);
}

// Order lines of the crash template, the dealers in turn.
void writeOrders(CrashAgency& agency, int lines)
{
    // Only dealers with a ZEBCode take orders; ordering by it makes the rotation the same on every
    // run.
    QSqlQuery q = agency.dm().connection().exec(QStringLiteral(
        "SELECT ZEBCode, DMVLicense FROM \"DVDealer\" WHERE ZEBCode IS NOT NULL ORDER BY ZEBCode"));
    QList<QPair<QString, QString>> dealers;
    while (q.next())
        dealers.append({q.value(0).toString(), q.value(1).toString()});
    const QDate today = Clock::currentDateTime().date();
    QStringList records;
    for (int line = 0; line < lines; ++line) {
        const int order = line / kOrderLinesPerPurchaseOrder;
        const auto& dealer = dealers.at(order % dealers.size());
        records.append(vuraRecord({{2, dealer.first},
                                   {3, kTagCode},
                                   {4, QString::number(kOrderLineUnits)},
                                   {9, dealer.second},
                                   {10, hostClerk()},
                                   {11, QStringLiteral("CR%1").arg(order, 5, 10, QLatin1Char('0'))},
                                   {12, hostDate(today.addDays(-1))}}));
    }
    writeHostFile(agency.environment().reportsFolder(), orderFileName(), records);
}

void prepareOrders(CrashAgency& agency, int lines)
{
    addCrashTemplate(agency);
    receiveCrashItems(agency, std::min(lines * kOrderLineUnits, kSeriesItems));
    writeOrders(agency, lines);
}

void importOrders(CrashAgency& agency)
{
    // Any error text in the outcome stops the caller with an Error.
    const OrderImportOutcome outcome = importNewOrders(agency.dm(), agency.environment().reportsFolder());
    if (!outcome.error.isEmpty())
        throw Error(QStringLiteral("The order import stopped: ") + outcome.error);
}

void processOrders(CrashAgency& agency, const UnitDone& unitDone)
{
    processPurchaseOrders(agency.dm(), listPurchaseOrders(agency.dm().connection()),
                          [&](int orderLineId, const ShipmentFollowUp& followUp) {
                              // Called before each line is shipped, so the learn run records the
                              // state after the previous lines and before this one.
                              unitDone();
                              return shipOrderLine(agency.dm(), agency.prompter(), agency.detailLog(),
                                                   orderLineId, SiteSettings::defaultSupportPhone(),
                                                   followUp);
                          });
}

QList<int> unprintedGroups(CrashAgency& agency)
{
    QList<int> dealerIds;
    // Only dealers with unprinted groups are asked for; the groups of their packing-list rows are
    // what the commit takes.
    for (const PackingDealer& dealer : dealersWithUnprintedGroups(agency.dm().connection()))
        dealerIds.append(dealer.dealerId);
    return groupKeysOf(packingListRows(agency.dm().connection(), dealerIds));
}

template <typename F> void withBackupSetting(CrashAgency& agency, F&& use)
{
    // The activity logs exist only for the duration of use; every backup and restore here goes
    // through this.
    ActivityLogs logs(agency.environment().logsFolder(), agency.prompter());
    BackupJobSetting setting{agency.environment(), logs, agency.prompter()};
    setting.interactive = true; // as from the menu: the outcome is shown
    use(setting);
}

QDateTime purgeDate()
{
    // Two days past the current clock, which the driver fixes, so every run purges with the same
    // date.
    return Clock::currentDateTime().addDays(2);
}

QList<CrashCommand> makeCommands()
{
    // The crash template alone: the command makes everything it writes.
    const auto templateOnly = [](CrashAgency& agency) { addCrashTemplate(agency); };
    // Each entry gives name, prepare and run, then where written needsDatabase and
    // fileStepOnNextRun; entries without them keep true and false. The host-batch entry sets both
    // true, the restore entry sets needsDatabase false.
    return {
        {QStringLiteral("receive"), templateOnly,
         [](CrashAgency& agency, const UnitDone&) { receiveCrashItems(agency, kSeriesItems); }},
        {QStringLiteral("ship"),
         [](CrashAgency& agency) {
             addCrashTemplate(agency);
             // Stock only: the run makes the shipment itself.
             receiveCrashItems(agency, kGroupItems);
         },
         [](CrashAgency& agency, const UnitDone&) { shipCrashItems(agency, kGroupItems); }},
        {QStringLiteral("received"), prepareShippedGroup,
         [](CrashAgency& agency, const UnitDone&) { markGroupReceived(agency.dm(), crashGroup(agency)); }},
        {QStringLiteral("returned"), prepareReceivedGroup,
         [](CrashAgency& agency, const UnitDone&) { returnGroup(agency.dm(), crashGroup(agency)); }},
        {QStringLiteral("change-status"), prepareReceivedGroup,
         [](CrashAgency& agency, const UnitDone&) {
             const int group = crashGroup(agency);
             // Every item of the group is set to status M.
             changeItemStatus(agency.dm(), group, crashGroupItemKeys(agency, group), QStringLiteral("M"));
         }},
        {QStringLiteral("change-dealer"), prepareReceivedGroup,
         [](CrashAgency& agency, const UnitDone&) {
             // The group, shipped to the first dealer, is handed to the dealer with the highest
             // key.
             changeGroupDealer(agency.dm(), crashGroup(agency), crashDealerKeys(agency).last());
         }},
        {QStringLiteral("host-batch"),
         [](CrashAgency& agency) {
             prepareShippedGroup(agency);
             writeBatch(agency);
         },
         [](CrashAgency& agency, const UnitDone&) {
             // The line that cannot be applied is reported, which is no refusal.
             RecordingPrompter batchPrompter;
             // A prompter of its own keeps the batch's expected warning away from the agency's
             // prompter, whose sticky refusal runCommand checks after the run.
             const auto exceptions = openBatchExceptionLog(agency.environment().logsFolder());
             applyInventoryBatch(agency.dm(), batchPrompter, *exceptions,
                                 agency.environment().reportsFolder());
             // Exactly one message, a warning starting with "1 of the", must be shown; anything
             // else throws.
             if (batchPrompter.shown().size() != 1 ||
                 !batchPrompter.shown().constFirst().startsWith(QStringLiteral("warning: 1 of the")))
                 throw Error(QStringLiteral("The batch did not report its one line that cannot be applied."));
         },
         true, true},
        {QStringLiteral("import-orders"),
         [](CrashAgency& agency) { prepareOrders(agency, kImportedOrderLines); },
         [](CrashAgency& agency, const UnitDone&) { importOrders(agency); }},
        {QStringLiteral("process-orders"),
         [](CrashAgency& agency) {
             prepareOrders(agency, kProcessedOrderLines);
             importOrders(agency);
         },
         processOrders},
        {QStringLiteral("packing-commit"),
         [](CrashAgency& agency) {
             prepareOrders(agency, kPackedOrderLines);
             importOrders(agency);
             // Processed with a no-op callback; in this command only the packing-list commit is
             // meant to be stopped.
             processOrders(agency, [] {});
         },
         [](CrashAgency& agency, const UnitDone&) {
             // Commits the unprinted groups of every dealer that has some, dated the clock's day.
             commitPackingLists(agency.dm(), agency.environment().reportsFolder(), unprintedGroups(agency),
                                Clock::currentDateTime().date());
         }},
        {QStringLiteral("restore"),
         [](CrashAgency& agency) {
             // A database of some size, so that the restore takes a while.
             addCrashTemplate(agency);
             for (int series = 0; series < kArchivedSeries; ++series)
                 receiveCrashItems(agency, kSeriesItems);
             // A non-zero backup status stops the preparation.
             if (backUp(agency, archivePath(agency)) != 0)
                 throw Error(QStringLiteral("The crash archive could not be made."));
             // Received after the archive was made, so a finished restore must take these 10000
             // items away again.
             receiveCrashItems(agency, kGroupItems);
         },
         [](CrashAgency& agency, const UnitDone&) {
             withBackupSetting(agency, [&](const BackupJobSetting& setting) {
                 // A non-zero restore status becomes an Error.
                 if (restoreFrom(setting, archivePath(agency)) != 0)
                     throw Error(QStringLiteral("The restore failed."));
             });
         },
         false},
        {QStringLiteral("purge"),
         [](CrashAgency& agency) {
             prepareReceivedGroup(agency);
             const int group = crashGroup(agency);
             // All items of the received group are set to status T before the purge runs.
             changeItemStatus(agency.dm(), group, crashGroupItemKeys(agency, group), QStringLiteral("T"));
         },
         [](CrashAgency& agency, const UnitDone&) { purgeInventory(agency.dm().connection(), purgeDate()); }},
    };
}

} // namespace

int crashTemplateId(CrashAgency& agency)
{
    // Found by its description; 0 when the template does not exist yet.
    return value(agency, QStringLiteral("SELECT TemplateIdCode FROM IvTplate WHERE IvDescription = ?"),
                 {kDescription})
        .toInt();
}

void addCrashTemplate(CrashAgency& agency)
{
    RecordEdit record(agency.dm().templates());
    record.startNew({});
    saveTemplate(agency.dm(), agency.prompter(), record,
                 {{field::IvDescription, kDescription},
                  {field::IvTagType, QStringLiteral("R")},
                  {field::IvTagCode, kTagCode},
                  {field::IvType, QStringLiteral("D")},
                  {field::IvBeginTemplate, QStringLiteral("K9999999")},
                  {field::IvEndTemplate, QStringLiteral("K9999999")}});
    // Any error or warning from saving stops the caller.
    refuseIfShown(agency, QStringLiteral("The crash template"));
}

// Receives `items` items of the crash template from serial K1000000 on (after the
// series received before it).
void receiveCrashItems(CrashAgency& agency, int items)
{
    // The new series follows all items received so far: after one 10000-item series first is
    // 1010000, so the series runs K1010000 to K1019999.
    const int first = 1000000 + value(agency,
                                      QStringLiteral("SELECT COALESCE(SUM(IvCount), 0) FROM IvMaster "
                                                     "WHERE TemplateID = ?"),
                                      {crashTemplateId(agency)})
                                    .toInt();
    const auto serial = [](int n) { return QStringLiteral("K%1").arg(n); };
    // The template's entry among those offered for receiving is found by id.
    for (const ReceivingTemplate& tpl : receivingTemplates(agency.dm().templates()))
        if (tpl.id == crashTemplateId(agency)) {
            receiveSeries(agency.dm(), agency.prompter(), tpl,
                          {serial(first), serial(first + items - 1), QString::number(items)});
            refuseIfShown(agency, QStringLiteral("Receiving"));
            return;
        }
    // Reached when the crash template is not among the receiving templates, for instance before
    // addCrashTemplate ran.
    throw Error(QStringLiteral("The crash template cannot be received."));
}

QList<int> crashDealerKeys(CrashAgency& agency)
{
    // Ascending keys: shipments go to the first, change-dealer moves to the last.
    return keys(agency, QStringLiteral("SELECT DealerIdCode FROM DVDealer ORDER BY DealerIdCode"));
}

int shipCrashItems(CrashAgency& agency, int items)
{
    // A manual order of the crash template to the lowest-keyed dealer; the group it made is
    // returned.
    const ShipmentOutcome outcome =
        shipManualOrder(agency.dm(), agency.prompter(), agency.detailLog(), crashDealerKeys(agency).first(),
                        crashTemplateId(agency), items);
    refuseIfShown(agency, QStringLiteral("Shipping"));
    return outcome.groupId;
}

// The group of the crash template at a dealer.
int crashGroup(CrashAgency& agency)
{
    // The highest group key among groups of the crash template's masters, the latest; 0 when there
    // is none.
    return value(agency,
                 QStringLiteral("SELECT MAX(g.GroupIdCode) FROM IvGroups g JOIN IvMaster m "
                                "ON m.MasterIdCode = g.IvMasterID WHERE m.TemplateID = ?"),
                 {crashTemplateId(agency)})
        .toInt();
}

QList<int> crashGroupItemKeys(CrashAgency& agency, int groupId)
{
    return keys(agency,
                QStringLiteral("SELECT DetailIdCode FROM IvDetail WHERE IvGroupID = ? ORDER BY DetailIdCode"),
                {groupId});
}

const QList<CrashCommand>& crashCommands()
{
    // Built on the first call; later calls return the same list.
    static const QList<CrashCommand> commands = makeCommands();
    return commands;
}

const CrashCommand& crashCommand(const QString& name)
{
    // Linear search by exact name; the first match wins.
    for (const CrashCommand& command : crashCommands())
        if (command.name == name)
            return command;
    throw Error(QStringLiteral("There is no crash command %1.").arg(name));
}

int backUp(CrashAgency& agency, const QString& archivePath)
{
    int status = 0;
    // The status is carried out of the callback, because withBackupSetting returns nothing.
    withBackupSetting(agency,
                      [&](const BackupJobSetting& setting) { status = backupTo(setting, archivePath); });
    return status;
}

QStringList crashCommandNames()
{
    QStringList names;
    for (const CrashCommand& command : crashCommands())
        names.append(command.name);
    return names;
}

} // namespace dv::crash
