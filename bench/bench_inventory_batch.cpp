// Applying the host's inventory-status batch (INVBatch.dv) to a vault of a million
// decals (100 series of 10,000 items, each with its history row), every item handed
// to one of ten dealers in groups of 50:
//  - the batch command on a 10,000-line batch (1 to 50 items a line, the status
//    letters in turn), read, checked and applied in one transaction with the items'
//    stamps and history rows and the groups' counts;
//  - against a bare run of the same size on other groups: per line a prepared
//    look-up of the first serial and a prepared UPDATE of each of its items, in one
//    transaction.
// Usage: bench_inventory_batch [series] [items per series] [lines]
#include "bench_data_module.h"
#include "bench_timing.h"
#include "bench_vault.h"
#include "database/field_names.h"
#include "host/inventory_batch.h"
#include "host_file_generator.h"

#include <QCoreApplication>
#include <QDir>

using namespace dv;
using namespace dv::bench;

namespace {

const QString kClerk = QStringLiteral("BENCH");
const QString kIssueDate = QStringLiteral("20260310");
constexpr int kGroupSize = 50;
constexpr int kDealers = 10;
constexpr int kMostItemsALine = 50;

// The bare way: each line's first item looked up by its serial, then every item of
// the line updated by its key, all in one transaction. Returns the items updated.
int bareBatch(DbConnection& db, const QList<BatchLine>& lines)
{
    Transaction t(db);
    QSqlQuery find = db.prepare(QStringLiteral("SELECT DetailIdCode FROM IvDetail WHERE IvSerial = ?"));
    QSqlQuery update =
        db.prepare(QStringLiteral("UPDATE IvDetail SET IvStat = ?, IvIssueDate = ?, IvReasonCode = ?, "
                                  "IvModDate = ?, IvClerk = ? WHERE DetailIdCode = ?"));
    const QString issued = QDate::fromString(kIssueDate, QStringLiteral("yyyyMMdd")).toString(Qt::ISODate);
    int updated = 0;
    for (const BatchLine& line : lines) {
        bench::bindAll(find, {line.firstSerial});
        if (!find.next())
            throw Error(QStringLiteral("no item %1").arg(line.firstSerial));
        const int first = find.value(0).toInt();
        find.finish();
        for (int key = first; key < first + line.count; ++key) {
            bench::bindAll(update, {itemStatusForHostStatus(line.status), issued, QStringLiteral("1"),
                                    today(), kClerk, key});
            ++updated;
        }
    }
    t.commit();
    return updated;
}

int itemsOf(const QList<BatchLine>& lines)
{
    int items = 0;
    for (const BatchLine& line : lines)
        items += line.count;
    return items;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seriesCount = argc > 1 ? std::atoi(argv[1]) : 100;
    const int perSeries = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int lineCount = argc > 3 ? std::atoi(argv[3]) : 10000;

    BenchDataModule bench(kClerk);
    DataModule& dm = bench.dm;
    DbConnection& db = dm.connection();
    const int templateId = addVaultTemplate(dm);
    int firstDealer = 0;
    for (int d = 0; d < kDealers; ++d) {
        const int id = dm.dealers().insert({{field::Name, QStringLiteral("DEALER %1").arg(d + 1)},
                                            {field::ZEBCode, QStringLiteral("D%1").arg(1000 + d)}});
        firstDealer = d == 0 ? id : firstDealer;
    }

    int groups = 0;
    const double filled = millisecondsOf([&] {
        fillVault(db, templateId, seriesCount, perSeries, kClerk);
        groups = handOutVault(db, firstDealer, kDealers, kGroupSize, kClerk);
    });
    std::printf("filled %d series of %d items with history, in %d dealer groups of %d, in %.1f s\n",
                seriesCount, perSeries, groups, kGroupSize, filled / 1000);
    if (2 * lineCount > groups) {
        std::fprintf(stderr, "the vault has too few groups for two batches of %d lines\n", lineCount);
        return 1;
    }

    // The batch for the command and the lines of the bare run name different groups.
    const QList<BatchLine> commandLines =
        batchLines(0, lineCount, groups, kGroupSize, perSeries, kMostItemsALine);
    const QList<BatchLine> bareLines =
        batchLines(lineCount, lineCount, groups, kGroupSize, perSeries, kMostItemsALine);
    const QString reports = bench.environment.reportsFolder();
    QDir().mkpath(reports);
    writeHostFile(reports + inventoryBatchFileName(), batchRecords(commandLines, kIssueDate, "HOSTCLK1"));
    const std::unique_ptr<LogFile> exceptions = openBatchExceptionLog(bench.environment.logsFolder());

    BatchOutcome outcome;
    const Timing command =
        timingOf([&] { outcome = applyInventoryBatch(dm, bench.prompter, *exceptions, reports); });
    if (outcome.result != BatchOutcome::Result::Applied || outcome.notApplied != 0) {
        std::fprintf(stderr, "the batch was not applied whole: %s\n", qPrintable(bench.prompter.last()));
        return 1;
    }
    int bareItems = 0;
    const Timing bare = timingOf([&] { bareItems = bareBatch(db, bareLines); });

    std::printf("a batch of %d lines, %d items (bare run: %d items), into %d items\n", lineCount,
                itemsOf(commandLines), bareItems, seriesCount * perSeries);
    printRatio("inventory-status batch", command, bare);
    std::printf("(goal: ratio at most 3, batch under 10 s)\n");
    return 0;
}
