// Shipping to dealers in a vault of a million decals (100 series of 10,000 items
// of one template, each item with its history row, the first 60 items shipped):
//  - the shipping command on a whole series (group, items with stamps and history
//    rows, series count and order line in one command) against a bare prepared
//    UPDATE of the same number of items plus the group and order-line inserts in
//    one transaction;
//  - finding where the next shipment starts, alone;
//  - Received, Chg. Dealer, Returned and Change status on a 10,000-item group
//    against a bare prepared UPDATE of the same rows.
// On the SQLite file, or on a fresh database of the PostgreSQL server that
// DV_TEST_PGSQL names (dropped afterwards); the figures say which.
// Usage: bench_shipping [series] [items per series]
#include "bench_data_module.h"
#include "bench_timing.h"
#include "bench_vault.h"
#include "core/clock.h"
#include "core/log_file.h"
#include "database/field_names.h"
#include "dealers/dealer_group_commands.h"
#include "dealers/shipping.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

using namespace dv;
using namespace dv::bench;

namespace {

const QString kClerk = QStringLiteral("BENCH");
// Shipments of whole series, each by the command and the bare way; the group
// commands run on all but the first of them. The best run of each counts.
constexpr int kRounds = 4;

QList<int> keys(const DbConnection& db, const QString& where, const QVariantList& params)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT DetailIdCode FROM IvDetail WHERE %1 ORDER BY DetailIdCode").arg(where),
                params);
    QList<int> out;
    while (q.next())
        out.append(q.value(0).toInt());
    return out;
}

// The bare shipment: the group, every item by a prepared UPDATE, the series' count
// and the order line, in one transaction.
int bareShipment(DbConnection& db, int masterId, const QList<int>& items, int dealerId)
{
    Transaction t(db);
    const int groupId =
        db.insertRow(QStringLiteral("INSERT INTO IvGroups (IvMasterID, IvDealerID, IvStat, IvCount, "
                                    "IvAvailable, IvRcvdDate, IvPrint, IvModDate, IvClerk) "
                                    "VALUES (?, ?, 'G', ?, ?, ?, 0, ?, ?) RETURNING GroupIdCode"),
                     {masterId, dealerId, items.size(), items.size(), today(), today(), kClerk});
    QSqlQuery update = db.prepare(QStringLiteral("UPDATE IvDetail SET IvGroupID = ?, IvDealerID = ?, "
                                                 "IvStat = 'G', IvAssignDate = ?, IvModDate = ?, IvClerk = ? "
                                                 "WHERE DetailIdCode = ?"));
    for (int key : items)
        bench::bindAll(update, {groupId, dealerId, today(), today(), kClerk, key});
    db.exec(QStringLiteral("UPDATE IvMaster SET IvAvailable = IvAvailable - ? WHERE MasterIdCode = ?"),
            {items.size(), masterId});
    db.exec(QStringLiteral("INSERT INTO IvOrders (DealerID, POnum, IvMasterID, IvGroupID, OrderQty, ShipQty, "
                           "ShipDate) VALUES (?, '9999999', ?, ?, ?, ?, ?)"),
            {dealerId, masterId, groupId, items.size(), items.size(), today()});
    t.commit();
    return groupId;
}

// The bare group command: each item by a prepared UPDATE, then the group, in one transaction.
void bareGroupUpdate(DbConnection& db, int groupId, const QList<int>& items, const QString& field,
                     const QVariant& value)
{
    Transaction t(db);
    QSqlQuery update = db.prepare(
        QStringLiteral("UPDATE IvDetail SET %1 = ?, IvModDate = ?, IvClerk = ? WHERE DetailIdCode = ?")
            .arg(field));
    for (int key : items)
        bench::bindAll(update, {value, today(), kClerk, key});
    db.exec(QStringLiteral("UPDATE IvGroups SET %1 = ?, IvModDate = ?, IvClerk = ? WHERE GroupIdCode = ?")
                .arg(field == field::IvStat ? field : field::IvDealerID),
            {value, today(), kClerk, groupId});
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto [seriesCount, perSeries] = bench::VaultSize::fromArguments(argc, argv);
    // The command ships from the front of the vault, the bare way from its end: they
    // must not meet.
    if (seriesCount < 2 * kRounds + 1) {
        std::fprintf(stderr, "the vault needs at least %d series\n", 2 * kRounds + 1);
        return 2;
    }

    bench::BenchDataModule bench(kClerk, BenchEngine::ServerWhenNamed);
    DataModule& dm = bench.dm;
    DbConnection& db = dm.connection();
    printEngine(db);
    const int templateId = addVaultTemplate(dm);
    const int dealer =
        dm.dealers().insert({{field::Name, "BAYSIDE FORD LINCOLN"}, {field::ZEBCode, "D1042"}});
    const int otherDealer =
        dm.dealers().insert({{field::Name, "HARLAN FALLS CHEVROLET"}, {field::ZEBCode, "D2217"}});
    std::unique_ptr<LogFile> detailLog = openDetailErrorLog(bench.environment.logsFolder());

    const double filled =
        millisecondsOf([&] { bench::fillVault(db, templateId, seriesCount, perSeries, kClerk); });
    std::printf("filled %d series of %d items with history in %.1f s\n", seriesCount, perSeries,
                filled / 1000);
    // The first 60 items went to a dealer before.
    const ShipmentOutcome first = shipManualOrder(dm, bench.prompter, *detailLog, dealer, templateId, 60);
    if (first.quantity != 60) {
        std::fprintf(stderr, "the first shipment failed: %s\n", qPrintable(bench.prompter.last()));
        return 1;
    }

    const ShippingTemplate tpl = shippingTemplate(db, templateId);
    const int lookups = 200;
    ShipmentStart start;
    const double findStart = millisecondsOf([&] {
        for (int i = 0; i < lookups; ++i)
            start = firstAvailableSerial(db, tpl);
    });
    std::printf("where the next shipment starts (%s, %d units): %.3f ms each\n",
                qPrintable(start.firstSerial), start.limit, findStart / lookups);

    // Whole series: the rest of the first series, then whole ones; the bare way on
    // series from the other end of the vault. The best of each counts.
    Timing command, bare;
    QList<int> groups, bareGroups;
    for (int round = 0; round < kRounds; ++round) {
        const int units = firstAvailableSerial(db, tpl).limit;
        ShipmentOutcome shipped;
        command.keepBest(timingOf(
            [&] { shipped = shipManualOrder(dm, bench.prompter, *detailLog, dealer, templateId, units); }));
        if (shipped.quantity != units) {
            std::fprintf(stderr, "the shipment failed: %s\n", qPrintable(bench.prompter.last()));
            return 1;
        }
        groups.append(shipped.groupId);
        const int masterId = seriesCount - round;
        const QList<int> items =
            keys(db, QStringLiteral("IvMasterID = ? AND IvStat = 'A'"), {masterId}).mid(0, units);
        bare.keepBest(timingOf([&] { bareGroups.append(bareShipment(db, masterId, items, dealer)); }));
    }
    std::printf("shipping a whole series of %d items, with history, into %d items\n", perSeries,
                seriesCount * perSeries);
    printRatio("shipping command", command, bare);
    std::printf("(goal: ratio at most 3, command under 1 s)\n");

    // Where the next shipment starts once most of a series is gone.
    const int mostlyShipped = firstAvailableSerial(db, tpl).masterId;
    shipManualOrder(dm, bench.prompter, *detailLog, dealer, templateId, perSeries - 10);
    const double findLate = millisecondsOf([&] {
        for (int i = 0; i < lookups; ++i)
            start = firstAvailableSerial(db, tpl);
    });
    std::printf(
        "where the next shipment starts after %d of series %d shipped (%s): %.3f ms each (goal: under 5 "
        "ms)\n",
        perSeries - 10, mostlyShipped, qPrintable(start.firstSerial), findLate / lookups);

    // The group commands on whole-series groups: each command on a group the
    // command shipped, the bare way on a group shipped the bare way.
    struct Step
    {
        const char* name;
        std::function<void(int group)> command;
        std::function<void(int group, const QList<int>& items)> bare;
    };
    const QList<Step> steps{
        {"Received", [&](int g) { markGroupReceived(dm, g); },
         [&](int g, const QList<int>& items) { bareGroupUpdate(db, g, items, field::IvStat, "S"); }},
        {"Chg. Dealer", [&](int g) { changeGroupDealer(dm, g, otherDealer); },
         [&](int g, const QList<int>& items) {
             bareGroupUpdate(db, g, items, field::IvDealerID, otherDealer);
         }},
        {"Returned", [&](int g) { returnGroup(dm, g); },
         [&](int g, const QList<int>& items) { bareGroupUpdate(db, g, items, field::IvStat, "R"); }},
        {"Change status (every item on hand again)",
         [&](int g) { changeItemStatus(dm, g, keys(db, QStringLiteral("IvGroupID = ?"), {g}), "S"); },
         [&](int g, const QList<int>& items) { bareGroupUpdate(db, g, items, field::IvStat, "S"); }}};
    QList<Timing> commandTimes(steps.size()), bareTimes(steps.size());
    for (int round = 1; round < kRounds; ++round) {
        setGroupPrinted(dm, groups[round], true);
        const QList<int> bareItems = keys(db, QStringLiteral("IvGroupID = ?"), {bareGroups[round]});
        for (qsizetype i = 0; i < steps.size(); ++i) {
            commandTimes[i].keepBest(timingOf([&] { steps[i].command(groups[round]); }));
            bareTimes[i].keepBest(timingOf([&] { steps[i].bare(bareGroups[round], bareItems); }));
        }
    }
    std::printf("commands on a group of %d items:\n", perSeries);
    for (qsizetype i = 0; i < steps.size(); ++i)
        printRatio(steps[i].name, commandTimes[i], bareTimes[i]);
    std::printf("(goal: each ratio at most 3)\n");
    return 0;
}
