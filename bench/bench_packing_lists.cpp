// Packing lists of 2,000 unprinted groups for 200 dealers (10 each, every group with
// its filled order line):
//  - the first page of the packing lists in the preview: the packing-list query and
//    the preview shown with page 1 painted (goal: under 1 s);
//  - the commit of all 2,000 groups: records built, groups marked, lines removed,
//    records stored as pending and appended to DVINVShip (goal: under 2 s).
// Usage: bench_packing_lists [dealers] [groups per dealer]
#include "bench_data_module.h"
#include "bench_timing.h"
#include "bench_vault.h"
#include "database/field_names.h"
#include "dealers/packing_list_report.h"
#include "dealers/packing_lists.h"
#include "report/screens/report_preview.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <cstdio>

using namespace dv;
using bench::millisecondsOf;

namespace {

const QString kClerk = QStringLiteral("BENCH");

// Dealers, each with `perDealer` unprinted groups of one series and their filled lines.
void addShipments(DataModule& dm, int templateId, int dealers, int perDealer)
{
    DbConnection& db = dm.connection();
    Transaction t(db);
    const int series = dm.series().insert({{field::TemplateID, templateId}});
    QSqlQuery group = db.prepare(QStringLiteral(
        "INSERT INTO IvGroups (IvMasterID, IvDealerID, IvStat, IvDescription, IvSerialBeg, IvSerialEnd, "
        "IvCount, IvAvailable, IvPrint) VALUES (?, ?, 'G', 'DECAL 2027', ?, ?, 25, 25, 0)"));
    QSqlQuery line = db.prepare(QStringLiteral(
        "INSERT INTO IvOrders (DealerID, POnum, CMF, IvMasterID, IvGroupID, IvTemplateID, IvDescription, "
        "IvTagCode, IvSerialBeg, IvSerialEnd, OrderQty, ShipQty, ShipDate, ClerkID, RAVDealerID) "
        "VALUES (?, 'P000417', ?, ?, ?, ?, 'DECAL 2027', 'DC27', ?, ?, 25, 25, '2026-03-09', 'BENCH', ?)"));
    int serial = 0;
    for (int d = 1; d <= dealers; ++d) {
        const QString code = QStringLiteral("D%1").arg(d, 4, 10, QLatin1Char('0'));
        const int dealerId = dm.dealers().insert({{field::Name, QStringLiteral("DEALER %1").arg(code)},
                                                  {field::ZEBCode, code},
                                                  {field::DMVLicense, QStringLiteral("DL-") + code},
                                                  {field::Route, QStringLiteral("12")}});
        for (int g = 0; g < perDealer; ++g, serial += 25) {
            const QString beg = QStringLiteral("AB%1").arg(serial + 1, 6, 10, QLatin1Char('0'));
            const QString end = QStringLiteral("AB%1").arg(serial + 25, 6, 10, QLatin1Char('0'));
            bench::bindAll(group, {series, dealerId, beg, end});
            const int groupId = group.lastInsertId().toInt();
            bench::bindAll(
                line, {dealerId, code, series, groupId, templateId, beg, end, QStringLiteral("DL-") + code});
        }
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int dealers = argc > 1 ? std::atoi(argv[1]) : 200;
    const int perDealer = argc > 2 ? std::atoi(argv[2]) : 10;
    bench::BenchDataModule bench(kClerk);
    DataModule& dm = bench.dm;
    addShipments(dm, bench::addVaultTemplate(dm), dealers, perDealer);
    QDir().mkpath(bench.environment.reportsFolder());

    QList<int> dealerIds;
    for (const PackingDealer& dealer : dealersWithUnprintedGroups(dm.connection()))
        dealerIds.append(dealer.dealerId);
    QList<QVariantMap> rows;
    const double firstPage = millisecondsOf([&] {
        rows = packingListRows(dm.connection(), dealerIds);
        ReportPreview preview(packingListReport(rows, agencyAddress(dm.connection())),
                              QDateTime::currentDateTime(), bench.prompter);
        preview.show();
        preview.grab();
    });
    std::printf(
        "packing lists of %lld groups for %lld dealers: first page in the preview %.0f ms (goal < 1000)\n",
        static_cast<long long>(rows.size()), static_cast<long long>(dealerIds.size()), firstPage);

    PackingCommitOutcome outcome;
    const double commit = millisecondsOf([&] {
        outcome =
            commitPackingLists(dm, bench.environment.reportsFolder(), groupKeysOf(rows), QDate(2026, 3, 9));
    });
    std::printf("commit of %lld groups: %.0f ms (goal < 2000), %d shipment records written\n",
                static_cast<long long>(rows.size()), commit, outcome.recordsWritten);
    return 0;
}
