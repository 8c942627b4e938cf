// Receiving a series: 10,000 items inserted through the data layer (width checks,
// stamps and one history row each, in one command) into a database that already
// holds a million items, against the same rows through bare prepared statements
// in one transaction. Usage: bench_item_insert [existing items] [new items]
#include "bench_data_module.h"
#include "core/clock.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace dv;

namespace {

// The six values are bound by index 0 to 5 in this column order by bareInsert.
const QString insertItem =
    QStringLiteral("INSERT INTO IvDetail (IvMasterID, IvSerial, IvStat, IvRcvdDate, IvModDate, IvClerk) "
                   "VALUES (?, ?, ?, ?, ?, ?)");
const QString insertHistory = QStringLiteral(
    "INSERT INTO IvHistry (IvDetailID, IvOldStat, IvNewStat, IvAction, IvModDate, IvClerk, IvDealerID) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");

// Both parts are zero-padded: series 7, item 42 gives S007000042.
QString serial(int series, int n)
{
    return QStringLiteral("S%1%2").arg(series, 3, 10, QLatin1Char('0')).arg(n, 6, 10, QLatin1Char('0'));
}

int newSeries(DataModule& dm, int number)
{
    // The series row stores only its first serial, item 0 of that number; the returned value is
    // bound as IvMasterID of its items.
    return dm.series().insert({{field::IvSerialBeg, serial(number, 0)}});
}

// The bare way: two prepared statements reused inside one transaction.
void bareInsert(DbConnection& db, int series, int seriesNumber, int count, bool withHistory)
{
    // Items get the date alone, history rows the date with time, each read once so every row of a
    // run carries the same stamps.
    const QString today = Clock::currentDateTime().date().toString(Qt::ISODate);
    const QString now = Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The commit comes only after every row of the run is written.
    Transaction t(db);
    QSqlQuery item = db.prepare(insertItem);
    QSqlQuery history = db.prepare(insertHistory);
    for (int i = 0; i < count; ++i) {
        item.bindValue(0, series);
        item.bindValue(1, serial(seriesNumber, i));
        item.bindValue(2, QStringLiteral("A"));
        item.bindValue(3, today);
        item.bindValue(4, today);
        item.bindValue(5, QStringLiteral("BENCH"));
        DbConnection::run(item);
        if (!withHistory)
            continue;
        // The history row points at the item just inserted through the same prepared query.
        history.bindValue(0, item.lastInsertId());
        // Null old status and, at index 6, null dealer, both typed as strings.
        history.bindValue(1, QVariant(QMetaType::fromType<QString>()));
        history.bindValue(2, QStringLiteral("A"));
        history.bindValue(3, QStringLiteral("A"));
        history.bindValue(4, now);
        history.bindValue(5, QStringLiteral("BENCH"));
        history.bindValue(6, QVariant(QMetaType::fromType<QString>()));
        DbConnection::run(history);
    }
    t.commit();
}

// The rows are built before the timer starts, so only the insert inside one data-layer command is
// measured, in milliseconds.
double layerInsert(DataModule& dm, int series, int seriesNumber, int count)
{
    QList<QVariantMap> rows;
    rows.reserve(count);
    const QDate today = Clock::currentDateTime().date();
    for (int i = 0; i < count; ++i)
        rows.append({{field::IvMasterID, series},
                     {field::IvSerial, serial(seriesNumber, i)},
                     {field::IvStat, "A"},
                     {field::IvRcvdDate, today}});
    QElapsedTimer timer;
    timer.start();
    dm.runCommand([&] { dm.items().insertMany(rows); });
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int existing = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int count = argc > 2 ? std::atoi(argv[2]) : 10000;

    bench::BenchDataModule bench(QStringLiteral("BENCH"));
    DataModule& dm = bench.dm;
    dm.templates().close(); // series and items are not narrowed to one template

    QElapsedTimer fill;
    fill.start();
    const int perSeries = 10000;
    // The fill uses series of 10,000 without history, the last taking the rest: 25,000 existing
    // gives series 0, 1 and 2 with 10,000, 10,000 and 5,000 items.
    for (int s = 0; s * perSeries < existing; ++s)
        bareInsert(dm.connection(), newSeries(dm, s), s, std::min(perSeries, existing - s * perSeries),
                   false);
    std::printf("filled %d items in %.1f s\n", existing, fill.nsecsElapsed() / 1e9);

    // Two rounds each, alternating; the best of each counts.
    double layer = 1e300, bare = 1e300;
    for (int round = 0; round < 2; ++round) {
        // Series numbers 900 to 903 stay apart from the fill's while it makes fewer than 900
        // series, that is under 9,000,000 existing items.
        const int a = 900 + 2 * round, b = a + 1;
        layer = std::min(layer, layerInsert(dm, newSeries(dm, a), a, count));
        QElapsedTimer timer;
        timer.start();
        // The bare timing includes its prepares and commit, as the layer's command includes its
        // own work.
        bareInsert(dm.connection(), newSeries(dm, b), b, count, true);
        bare = std::min(bare, timer.nsecsElapsed() / 1e6);
    }
    std::printf("%d items with history, into %d existing items\n", count, existing);
    std::printf("data layer (checks, stamps, history): %8.1f ms\n", layer);
    std::printf("bare prepared statements (baseline):  %8.1f ms\n", bare);
    std::printf("ratio data layer / baseline:          %8.2f (goal: at most 3)\n", layer / bare);
    return 0;
}
