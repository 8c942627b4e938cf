// Finding a serial: the finder's look-ups on a vault of 1,000,000 items (100 series
// of 10,000 decals, a tenth of them shipped to dealers) and 100,000 title forms (10
// series of 10,000, the first 20,000 printed by 100 title files), each against a
// bare indexed SELECT of the same serial's key. Exact serials of both kinds, a
// prefix that fills a page (50 of 100), one whose count stops at the cap, and a miss.
// Goal: under 50 ms each.
// Usage: bench_serial_finder [series] [items per series]
#include "bench_data_module.h"
#include "bench_timing.h"
#include "bench_vault.h"
#include "inventory/serial_finder.h"

#include <QCoreApplication>
#include <cstdio>

using namespace dv;

namespace {

const QString kClerk = QStringLiteral("BENCH");
constexpr int kTitleSeries = 10;
constexpr int kFormsPerSeries = 10000;
// Each look-up runs this many times and only its fastest run is reported, so one slow run on a
// busy machine does not skew the figure.
constexpr int kRuns = 20;

// A tenth of the items go to 100 dealers, a group of 100 items each.
void shipSomeItems(DbConnection& db, int items)
{
    Transaction t(db);
    for (int d = 1; d <= 100; ++d)
        db.exec(QStringLiteral("INSERT INTO DVDealer (Name) VALUES (?)"),
                {QStringLiteral("DEALER %1").arg(d)});
    // The recursive CTE counts x from 0 to items/1000 − 1 and adds one group per x, assigning
    // dealers round-robin by x % 100 + 1; with a million items that is 1,000 groups.
    db.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ? - 1) "
                           "INSERT INTO IvGroups (IvMasterID, IvDealerID, IvStat, IvSerialBeg, IvSerialEnd) "
                           "SELECT 1, x % 100 + 1, 'G', 'AA0000', 'AA0099' FROM n"),
            {items / 1000});
    // Every tenth item by key is marked shipped, and its group and dealer come from its key's
    // thousand. For example, key 12340 gives 12340 / 1000 = 12 in integer division, so group 13
    // and dealer 12 % 100 + 1 = 13.
    db.exec(QStringLiteral("UPDATE IvDetail SET IvStat = 'G', IvGroupID = (DetailIdCode / 1000) + 1, "
                           "IvDealerID = (DetailIdCode / 1000) % 100 + 1 WHERE DetailIdCode % 10 = 0"));
    t.commit();
}

void fillTitleForms(DbConnection& db, int templateId)
{
    const QString today = bench::today();
    Transaction t(db);
    for (int s = 0; s < kTitleSeries; ++s) {
        // Series s starts at K(4500000 + s × 10000). For example, s = 1 runs from K4510000 to
        // K4519999.
        const QString first = QStringLiteral("K%1").arg(4500000 + s * kFormsPerSeries);
        QSqlQuery m =
            db.exec(QStringLiteral("INSERT INTO TitleMtr (TemplateID, IvSerialBeg, IvSerialEnd, "
                                   "IvCount, IvAvailable, IvRcvdDate, IvModDate, IvClerk) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {templateId, first, QStringLiteral("K%1").arg(4500000 + (s + 1) * kFormsPerSeries - 1),
                     kFormsPerSeries, kFormsPerSeries, today, today, kClerk});
        // The parameters follow the placeholders in order: the CTE's count, the new series key
        // from the insert above, the numeric start, then the two dates and the clerk. Each x from
        // 0 to 9999 becomes the form 'K' || (start + x).
        db.exec(
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ? - 1) "
                           "INSERT INTO TitleDtl (IvMasterID, IvSerial, IvStat, IvRcvdDate, IvModDate, "
                           "IvClerk) SELECT ?, 'K' || (? + x), 'A', ?, ?, ? FROM n"),
            {kFormsPerSeries, m.lastInsertId(), 4500000 + s * kFormsPerSeries, today, today, kClerk});
    }
    // 100 title files, each printing 200 forms.
    for (int f = 0; f < 100; ++f) {
        // Each title file is dated one day after the one before.
        const QString date = QDate(2026, 1, 1).addDays(f).toString(Qt::ISODate);
        db.exec(
            QStringLiteral("INSERT INTO TitlePrn (TitleFileDate, HostFileName, Printed) VALUES (?, ?, 1)"),
            {date, QStringLiteral("DVTITLE.%1").arg(f, 3, 10, QLatin1Char('0'))});
        // File f stamps the forms with keys greater than f × 200 and up to (f + 1) × 200. For
        // example, f = 3 covers keys 601 to 800, so the 100 files together print keys 1 to 20,000.
        db.exec(QStringLiteral("UPDATE TitleDtl SET IvStat = '1', IvTitleFileDate = ?, IvPrintedDate = ? "
                               "WHERE DetailIdCode > ? AND DetailIdCode <= ?"),
                {date, date, f * 200, (f + 1) * 200});
    }
    t.commit();
}

// Every run goes through timingOf, and keepBest retains the lowest time of the kRuns runs.
bench::Timing best(const std::function<void()>& run)
{
    bench::Timing timing;
    for (int i = 0; i < kRuns; ++i)
        timing.keepBest(bench::timingOf(run));
    return timing;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::VaultSize size = bench::VaultSize::fromArguments(argc, argv);
    bench::BenchDataModule bench(kClerk);
    DataModule& dm = bench.dm;
    // The title forms are written through these tables, so the benchmark stops with an Error if
    // either one fails to open.
    if (!dm.openTitlePrintTables() || !dm.openTitleTables())
        throw Error(QStringLiteral("the title tables did not open"));
    DbConnection& db = dm.connection();
    const int items = size.series * size.perSeries;
    bench::fillVault(db, bench::addVaultTemplate(dm), size.series, size.perSeries, kClerk);
    shipSomeItems(db, items);
    const int titleTemplate = dm.allTemplates().insert(
        {{field::IvDescription, "TITLE FORMS K"}, {field::IvTagType, "T"}, {field::IvType, "D"}});
    fillTitleForms(db, titleTemplate);
    std::printf("vault: %d items; title forms: %d; best of %d runs\n", items, kTitleSeries * kFormsPerSeries,
                kRuns);

    // The bare look-up is prepared once and reused for every case and run, so only the query
    // itself is timed.
    QSqlQuery bareItem = db.prepare(QStringLiteral("SELECT DetailIdCode FROM IvDetail WHERE IvSerial = ?"));
    const struct
    {
        const char* what;
        QString typed;
    } cases[] = {
        {"exact item in the vault AB1234", QStringLiteral("AB1234")},
        {"exact item at a dealer AB1230", QStringLiteral("AB1230")},
        {"exact title form K4512345", QStringLiteral("K4512345")},
        {"prefix AB12 (page of 50, 100 found)", QStringLiteral("AB12")},
        {"prefix A (count stops at the cap)", QStringLiteral("A")},
        {"not found ZZ9999", QStringLiteral("ZZ9999")},
    };
    for (const auto& c : cases) {
        SerialFinding finding;
        // The finder is timed with its real page size, and finding keeps the result of the last
        // run for the summary line below.
        const bench::Timing finder = best([&] { finding = findSerial(db, c.typed, kSerialFinderPage); });
        const bench::Timing bare = best([&] {
            // The typed text is bound as is, and every returned row is read so the query runs to
            // completion.
            bench::bindAll(bareItem, {c.typed});
            while (bareItem.next()) {
            }
        });
        bench::printRatio(c.what, finder, bare);
        // The count text shows how many serials the finder reported, including whether the count
        // stopped at the cap.
        std::printf("    %s\n", qPrintable(findingCountText(finding)));
    }
    return 0;
}
