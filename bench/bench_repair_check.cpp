// Verify and the consistency check over a vault of a million decals (100 series of 10,000
// items under four templates, every item Available):
//  - TableRepair::verify() of the item table against SQLite's own integrity check of it;
//  - checkConsistency() over the whole database (the figure to keep under 5 s).
// Usage: bench_repair_check [items] [items per series]
#include "bench_data_module.h"
#include "bench_timing.h"
#include "repair/consistency_check.h"
#include "repair/table_repair.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

using namespace dv;
using namespace dv::bench;

namespace {
constexpr int kRounds = 3;
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LargeVault vault(argc, argv, QStringLiteral("BENCH"));
    const QString path = vault.bench.dm.connection().path();
    vault.bench.dm.connection().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

    Timing verify, integrity, consistency;
    bool sound = true, balanced = true;
    for (int round = 0; round < kRounds; ++round) {
        TableRepair repair(path, vault.bench.environment.dataFolder() + QStringLiteral("Repair/"));
        verify.keepBest(timingOf(
            [&] { sound = repair.verify(QStringLiteral("IvDetail")).status == VerifyStatus::Sound; }));
        const DbConnection db(path, makeSqliteDialect());
        integrity.keepBest(timingOf([&] {
            QSqlQuery q = db.exec(QStringLiteral("PRAGMA integrity_check(IvDetail)"));
            while (q.next()) {
            }
        }));
        consistency.keepBest(timingOf([&] { balanced = checkConsistency(db).balanced(); }));
    }
    printRatio("verify IvDetail vs PRAGMA integrity_check", verify, integrity);
    std::printf("%-42s wall %7.1f ms   cpu %7.1f ms (limit 5000 ms)\n", "consistency check", consistency.wall,
                consistency.cpu);
    return sound && balanced ? 0 : 1;
}
