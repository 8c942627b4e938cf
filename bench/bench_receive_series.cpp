// Receiving a 10,000-item decal series through the receiving command (checks,
// overlap test against the template's series, the serials advanced one by one,
// the series row, the items with their stamps and history rows, one transaction)
// into a database that already holds a million items with their history, against
// a bare prepared-statement insert of the same rows in one transaction; and, for
// comparison, the same rows written in sets.
// On the SQLite file, or on a fresh database of the PostgreSQL server that
// DV_TEST_PGSQL names (dropped afterwards); the figures say which.
// Usage: bench_receive_series [existing items] [new items]
// (the existing items in whole series of 10,000)
#include "bench_data_module.h"
#include "bench_vault.h"
#include "core/clock.h"
#include "inventory/receiving.h"
#include "inventory/serial_advance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace dv;
using namespace dv::bench;

namespace {

const QString kClerk = QStringLiteral("BENCH");
constexpr int kVaultSeries = 10000; // items in each series of the existing vault

QString historyTime()
{
    return Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The series row of `serials`; its key.
int insertSeriesRow(DbConnection& db, const ReceivingTemplate& tpl, const QStringList& serials)
{
    return db.insertRow(
        QStringLiteral(
            "INSERT INTO IvMaster (TemplateID, IvCounty, IvRcvdDate, IvSerialBeg, IvSerialEnd, IvCount, "
            "IvAvailable, IvModDate, IvClerk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING MasterIdCode"),
        {tpl.id, tpl.county, today(), serials.first(), serials.last(), serials.size(), serials.size(),
         today(), kClerk});
}

// The bare way: the series row, then each item and its history row through
// statements prepared once, all in one transaction.
void bareReceive(DbConnection& db, const ReceivingTemplate& tpl, const QStringList& serials)
{
    const QString now = historyTime();
    const QVariant noText(QMetaType::fromType<QString>());
    Transaction t(db);
    const int masterId = insertSeriesRow(db, tpl, serials);
    QSqlQuery item = db.prepare(QStringLiteral(
        "INSERT INTO IvDetail (IvMasterID, IvSerial, IvGroupID, IvStat, IvRcvdDate, IvModDate, IvClerk) "
        "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING DetailIdCode"));
    QSqlQuery history = db.prepare(QStringLiteral("INSERT INTO IvHistry (IvDetailID, IvOldStat, "
                                                  "IvNewStat, IvAction, IvModDate, IvClerk, IvDealerID) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QString& serial : serials) {
        const int detailId =
            insertBound(item, {masterId, serial, -1, QStringLiteral("A"), today(), today(), kClerk});
        bench::bindAll(history,
                       {detailId, noText, QStringLiteral("A"), QStringLiteral("A"), now, kClerk, noText});
    }
    t.commit();
}

// For comparison, the same rows in sets: the items by INSERTs of kRowsEach rows, then
// their history rows by one INSERT ... SELECT, all in one transaction. It shows what
// the round trips of the row-by-row ways cost on each engine.
constexpr int kRowsEach = 100;

void setReceive(DbConnection& db, const ReceivingTemplate& tpl, const QStringList& serials)
{
    Transaction t(db);
    const int masterId = insertSeriesRow(db, tpl, serials);
    for (qsizetype first = 0; first < serials.size(); first += kRowsEach) {
        const QStringList some = serials.mid(first, kRowsEach);
        QVariantList values;
        for (const QString& serial : some)
            values << masterId << serial << today() << today() << kClerk;
        db.exec(QStringLiteral("INSERT INTO IvDetail (IvMasterID, IvSerial, IvGroupID, IvStat, IvRcvdDate, "
                               "IvModDate, IvClerk) VALUES ") +
                    QStringList(some.size(), QStringLiteral("(?, ?, -1, 'A', ?, ?, ?)"))
                        .join(QStringLiteral(", ")),
                values);
    }
    db.exec(QStringLiteral("INSERT INTO IvHistry (IvDetailID, IvNewStat, IvAction, IvModDate, IvClerk) "
                           "SELECT DetailIdCode, 'A', 'A', ?, IvClerk FROM IvDetail WHERE IvMasterID = ?"),
            {historyTime(), masterId});
    t.commit();
}

// The serials of the next series of `count` items after `last`.
QStringList nextSeries(const ReceivingTemplate& tpl, const QString& last, int count)
{
    const QString mask = seriesMask(last, tpl.serial);
    const QString begin = advanceSerial(last, mask, tpl.serial.description, tpl.serial.tagType, 1).value();
    return itemSerials(tpl, {begin, QString(), mask, count});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int existing = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int count = argc > 2 ? std::atoi(argv[2]) : 10000;

    bench::BenchDataModule bench(kClerk, BenchEngine::ServerWhenNamed);
    DataModule& dm = bench.dm;
    printEngine(dm.connection());
    dm.agency().insert({{field::Name, "DORVIA COUNTY TAG AGENCY"}});
    dm.allTemplates().insert({{field::IvDescription, "DECAL 2027"},
                              {field::IvTagType, "D"},
                              {field::IvType, "D"},
                              {field::IvBeginTemplate, "aa9999"},
                              {field::IvEndTemplate, "aa9999"},
                              {field::IvCounty, 12}});
    const ReceivingTemplate tpl = receivingTemplates(dm.templates()).constFirst();

    // The vault: series of 10,000 decals each (AA0000 to AA9999, AB0000 on), every
    // item with its history row.
    const int vaultSeries = (existing + kVaultSeries - 1) / kVaultSeries;
    const double filled =
        millisecondsOf([&] { fillVault(dm.connection(), tpl.id, vaultSeries, kVaultSeries, kClerk); });
    std::printf("filled %d items with history in %.1f s\n", vaultSeries * kVaultSeries, filled / 1000);
    QString last =
        vaultSeries > 0 ? vaultSerial(vaultSeries - 1, kVaultSeries - 1) : QStringLiteral("AA0000");
    dm.templates().locate(tpl.id);

    // Two rounds each, alternating; the best of each counts.
    double command = 1e300, bare = 1e300, inSets = 1e300;
    for (int round = 0; round < 2; ++round) {
        const QStringList received = nextSeries(tpl, last, count);
        const ReceivingEntry entry{received.first(), received.last(), QString::number(count)};
        QElapsedTimer timer;
        timer.start();
        const ReceiptOutcome outcome = receiveSeries(dm, bench.prompter, tpl, entry);
        command = std::min(command, timer.nsecsElapsed() / 1e6);
        if (!outcome.saved()) {
            std::fprintf(stderr, "the series was refused: %s\n", qPrintable(bench.prompter.last()));
            return 1;
        }
        const QStringList baseline = nextSeries(tpl, received.last(), count);
        timer.restart();
        bareReceive(dm.connection(), tpl, baseline);
        bare = std::min(bare, timer.nsecsElapsed() / 1e6);
        const QStringList sets = nextSeries(tpl, baseline.last(), count);
        inSets = std::min(inSets, millisecondsOf([&] { setReceive(dm.connection(), tpl, sets); }));
        last = sets.last();
    }
    std::printf("a series of %d items with history, into %d existing items\n", count,
                vaultSeries * kVaultSeries);
    std::printf("receiving command (checks, serials, rows, history): %8.1f ms\n", command);
    std::printf("bare prepared statements (baseline):                %8.1f ms\n", bare);
    std::printf(
        "ratio command / baseline:                           %8.2f (goal: at most 3, and under 1 s)\n",
        command / bare);
    std::printf("the same rows in sets of %d (for comparison):       %8.1f ms\n", kRowsEach, inSets);
    return 0;
}
