// The purge of old inventory in a vault of two million decals (200 series of 10,000 items of
// one template, each item with its history row), 100 of the series used up and received three
// years ago: purgeInventory() (the choice of used-up series and empty groups, the deletes in one
// transaction, then VACUUM) against bare DELETE statements of the same history rows, items and
// series plus one VACUUM. Each runs on its own copy of the same database file.
// Usage: bench_purge [series] [items per series] [used-up series]
#include "bench_data_module.h"
#include "bench_timing.h"
#include "bench_vault.h"
#include "repair/purge.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace dv;
using namespace dv::bench;

namespace {

const QString kClerk = QStringLiteral("BENCH");
const QDateTime kPurgeDate(QDate(2025, 1, 1), QTime(9, 0));

void bareDelete(DbConnection& db, int usedUp)
{
    {
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM IvHistry WHERE IvDetailID IN (SELECT DetailIdCode FROM "
                               "IvDetail WHERE IvMasterID <= ?)"),
                {usedUp});
        db.exec(QStringLiteral("DELETE FROM IvDetail WHERE IvMasterID <= ?"), {usedUp});
        db.exec(QStringLiteral("DELETE FROM IvMaster WHERE MasterIdCode <= ?"), {usedUp});
        t.commit();
    }
    db.exec(QStringLiteral("VACUUM"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int series = argc > 1 ? std::atoi(argv[1]) : 200;
    const int perSeries = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int usedUp = argc > 3 ? std::atoi(argv[3]) : 100;
    BenchDataModule bench(kClerk);
    DbConnection& db = bench.dm.connection();
    const Timing fill = timingOf([&] {
        fillVault(db, addVaultTemplate(bench.dm), series, perSeries, kClerk);
        // The first series: every item sold, received long before the purge date.
        Transaction t(db);
        db.exec(QStringLiteral("UPDATE IvMaster SET IvAvailable = 0, IvRcvdDate = '2022-03-01' "
                               "WHERE MasterIdCode <= ?"),
                {usedUp});
        db.exec(QStringLiteral("UPDATE IvDetail SET IvStat = 'T' WHERE IvMasterID <= ?"), {usedUp});
        t.commit();
    });
    std::printf("filled %d items in %d series (%d used up) in %.1f s\n", series * perSeries, series, usedUp,
                fill.wall / 1000);
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QString barePath = db.path() + QStringLiteral(".bare.db");
    const QString commandPath = db.path() + QStringLiteral(".purge.db");
    QFile::copy(db.path(), barePath);
    QFile::copy(db.path(), commandPath);

    Timing command, bare;
    PurgeOutcome outcome;
    {
        DbConnection copy(barePath, makeSqliteDialect());
        bare = timingOf([&] { bareDelete(copy, usedUp); });
    }
    {
        DbConnection copy(commandPath, makeSqliteDialect());
        command = timingOf([&] { outcome = purgeInventory(copy, kPurgeDate); });
    }
    std::printf("purged %d series, %d items, %d history rows\n", outcome.series, outcome.items,
                outcome.history);
    printRatio("purgeInventory vs bare DELETEs + VACUUM", command, bare);
    QFile::remove(barePath);
    QFile::remove(commandPath);
    return outcome.series == usedUp ? 0 : 1;
}
