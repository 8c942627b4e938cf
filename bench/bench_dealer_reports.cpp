// The dealer reports on large dealer stock.
//  - The Detail CSV export over every item at dealers (1,000,000 unless given)
//    against a bare loop that reads the same rows with one query and writes the
//    same lines (goal: within 2 times; the two files must be equal), and the
//    growth of the process's peak memory while the export runs (goal: flat).
//  - The shipped/on-hand audit for all dealers over the shipped items (300,000
//    unless given): the first page laid out (goal: under 2 s) and every page
//    (goal: under 5 s).
//  - Those rows folded into runs of consecutive serials against reading the
//    same rows alone (goal: within 2 times).
// Every item sits in a group of 500 at one of 50 dealers, series of 10,000;
// every seventh item is sold, so the shipped ones make runs of six.
// Usage: bench_dealer_reports [export items] [audit items]
#include "bench_data_module.h"
#include "bench_memory.h"
#include "bench_timing.h"
#include "core/vocabularies.h"
#include "database/sql_row_source.h"
#include "dealers/dealer_audit_report.h"
#include "dealers/dealer_csv_export.h"
#include "dealers/serial_runs.h"
#include "report/page_painter.h"
#include "report/page_stream.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace dv;

namespace {

const QString kClerk = QStringLiteral("BENCH");
const QString kShipped = QStringLiteral("2026-01-20");
constexpr int kDealers = 50;
constexpr int kGroupSize = 500;
constexpr int kPerSeries = 10000;

// `items` vault items shipped in groups of kGroupSize to kDealers dealers in
// turn on kShipped; every seventh item since sold ("S"), the others shipped ("G").
struct DealerStock
{
    // Built before the constructor body runs, so the constructor can fill a fresh data folder with
    // the clerk already signed in and the dealer and inventory tables open.
    bench::BenchDataModule bench{kClerk};

    // Makes the stock in two passes: fillVault writes the items as Available in series of 10,000,
    // then ship() hands them out. The eight-character mask has the same length as the serials
    // fillVault writes, "AA" plus six digits.
    explicit DealerStock(int items)
    {
        QElapsedTimer timer;
        timer.start();
        const QList<int> templates =
            bench::addVaultTemplates(bench.dm,
                                     {QStringLiteral("DECAL 2026"), QStringLiteral("DECAL 2027"),
                                      QStringLiteral("MOTORCYCLE"), QStringLiteral("TRAILER")},
                                     QStringLiteral("aa999999"));
        bench::fillVault(bench.dm, templates, items, kPerSeries, kClerk);
        ship();
        std::printf("%d items at %d dealers in groups of %d, made in %.1f s\n", items, kDealers, kGroupSize,
                    timer.nsecsElapsed() / 1e9);
    }

    // Everything runs in one transaction: 50 dealers, then one INSERT…SELECT for all groups and
    // one UPDATE for all items. Detail key k goes to group (k - 1) / 500 + 1 and dealer (k - 1) /
    // 500 % 50 + 1. For example, keys 1–500 go to group 1 at dealer 1, keys 501–1000 to group 2 at
    // dealer 2, and group 51 goes back to dealer 1.
    void ship()
    {
        DbConnection& db = bench.dm.connection();
        Transaction t(db);
        // The dealers are inserted before any group so that the dealer keys computed by `% ? + 1`
        // point at rows that exist.
        for (int i = 1; i <= kDealers; ++i)
            db.exec(
                QStringLiteral("INSERT INTO DVDealer (Name, DMVLicense, DealerStatus) VALUES (?, ?, 'A')"),
                {QStringLiteral("DEALER %1 MOTORS").arg(i, 3, 10, QLatin1Char('0')),
                 QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'))});
        // Integer division, so 500 consecutive detail keys share one group number. Because 500
        // divides 10,000, no group straddles two series, which keeps MIN(IvMasterID) and
        // MIN(t.IvDescription) exact for each group.
        const QString group = QStringLiteral("((d.DetailIdCode - 1) / %1)").arg(kGroupSize);
        // arg() fills only the %1 markers; "% ?" is left as the modulo before a bound value. The
        // bound values, in order, are the dealer count, the three dates and the clerk.
        db.exec(QStringLiteral("INSERT INTO IvGroups (GroupIdCode, IvMasterID, IvDealerID, IvStat, "
                               "IvDescription, IvSerialBeg, IvSerialEnd, IvCount, IvAvailable, IvRcvdDate, "
                               "IvModDate, IvPrintDate, IvClerk) "
                               "SELECT %1 + 1, MIN(d.IvMasterID), %1 % ? + 1, 'G', MIN(t.IvDescription), "
                               "MIN(d.IvSerial), MAX(d.IvSerial), COUNT(*), COUNT(*), ?, ?, ?, ? "
                               "FROM IvDetail d, IvMaster m, IvTplate t "
                               "WHERE m.MasterIdCode = d.IvMasterID AND t.TemplateIdCode = m.TemplateID "
                               "GROUP BY %1")
                    .arg(group),
                {kDealers, kShipped, kShipped, kShipped, kClerk});
        // The UPDATE has no alias, so the "d." qualifier is stripped from the group expression,
        // leaving "((DetailIdCode - 1) / 500)". Every key divisible by 7 is sold: keys 1–6 stay
        // 'G', key 7 becomes 'S', keys 8–13 stay 'G'.
        db.exec(QStringLiteral("UPDATE IvDetail SET IvGroupID = %1 + 1, IvDealerID = %1 % ? + 1, "
                               "IvStat = CASE WHEN DetailIdCode % 7 = 0 THEN 'S' ELSE 'G' END, IvModDate = ?")
                    .arg(QString(group).remove(QStringLiteral("d."))),
                {kDealers, kShipped});
        t.commit();
    }
};

// Null gives an empty field. Otherwise the stored ISO text is shown in the default locale's short
// date format, the same way on both sides of the comparison.
QString shortDate(const QVariant& stored)
{
    return stored.isNull()
               ? QString()
               : QLocale().toString(QDate::fromString(stored.toString(), Qt::ISODate), QLocale::ShortFormat);
}

// Wraps the text in double quotes exactly as it stands.
QString quoted(const QVariant& value)
{
    return u'"' + value.toString() + u'"';
}

// The Detail export's lines written straight from one query over dealers,
// groups and items (the bench's values need no escaping).
void bareDetailCsv(const DbConnection& db, const QString& path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("cannot write ") + path);
    QSqlQuery q(db.database());
    // Forward-only lets the driver hand the rows over one pass at a time instead of keeping every
    // row for going back.
    q.setForwardOnly(true);
    // The order puts each dealer's rows together and each group's items together. That is what
    // lets the change checks below write the headers before their rows.
    q.exec(QStringLiteral("SELECT n.DealerIdCode, n.Name, n.DealerStatus, g.GroupIdCode, g.IvDescription, "
                          "g.IvRcvdDate, g.IvSerialBeg, g.IvSerialEnd, g.IvCount, g.IvClerk, g.IvPrintDate, "
                          "d.IvSerial, d.IvStat, d.IvClerk, d.IvModDate "
                          "FROM DVDealer n, IvGroups g, IvDetail d "
                          "WHERE g.IvDealerID = n.DealerIdCode AND d.IvGroupID = g.GroupIdCode "
                          "ORDER BY n.Name, n.DealerIdCode, g.GroupIdCode, d.DetailIdCode"));
    out.write("Dealer Inventory Detail\r\n");
    // Both start as invalid QVariants, so the first row always counts as a change and writes the
    // first dealer header and group line.
    QVariant dealer;
    QVariant group;
    while (q.next()) {
        // A new dealer gets the column header line once, before its first group.
        if (q.value(0) != dealer) {
            dealer = q.value(0);
            out.write("Dealer Name, Dealer Status, Series Type, PO Received Date, Series Serial #, Status, "
                      "Batch Size, Issued By, Issued Date\r\n");
        }
        // Group keys are unique across dealers, so comparing the key alone is enough to spot a new
        // group. The sixth column, Status, is left empty on group lines.
        if (q.value(3) != group) {
            group = q.value(3);
            const QStringList fields{
                quoted(q.value(1)),
                dealerStatusText(q.value(2).toString()),
                quoted(q.value(4)),
                quoted(shortDate(q.value(5))),
                quoted(q.value(6).toString() + QStringLiteral(" - ") + q.value(7).toString()),
                QString(),
                q.value(8).toString(),
                quoted(q.value(9)),
                quoted(shortDate(q.value(10)))};
            out.write(fields.join(u',').toUtf8() + "\r\n");
        }
        // Item lines leave the dealer and group columns as single spaces and fill in the serial,
        // status, clerk and date.
        const QStringList fields{
            QStringLiteral(" "), QStringLiteral(" "),    QStringLiteral(" "),
            QStringLiteral(" "), q.value(11).toString(), statusText(q.value(12).toString()),
            QStringLiteral(" "), q.value(13).toString(), shortDate(q.value(14))};
        out.write(fields.join(u',').toUtf8() + "\r\n");
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // An unopenable file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void benchDetailExport(int items)
{
    DealerStock stock(items);
    const DbConnection& db = stock.bench.dm.connection();
    QTemporaryDir dir;
    // The year 2026 covers kShipped, so every shipped item falls inside the export's range.
    DealerReportSelection s;
    s.kind = DealerReportSelection::Kind::Detail;
    s.from = QDate(2026, 1, 1);
    s.to = QDate(2026, 12, 31);

    bench::Timing command;
    bench::Timing bare;
    qlonglong growth = 0;
    // Two rounds are run, each timed with keepBest.
    for (int round = 0; round < 2; ++round) {
        // The peak (VmHWM) is reset and the resident size (VmRSS) is read just before the export.
        // Their difference is the export's own growth, and the bare loop is run outside that
        // window.
        bench::resetPeakMemory();
        const qlonglong before = bench::memoryKb("VmRSS");
        command.keepBest(bench::timingOf([&] { exportDealerInventory(db, s, dir.filePath("export.csv")); }));
        growth = std::max(growth, bench::memoryKb("VmHWM") - before);
        bare.keepBest(bench::timingOf([&] { bareDetailCsv(db, dir.filePath("bare.csv")); }));
    }
    // Compares the files written in the last round.
    const bool same = fileBytes(dir.filePath("export.csv")) == fileBytes(dir.filePath("bare.csv"));
    std::printf("Detail CSV, %.0f MB, equal to the bare file: %s\n",
                QFileInfo(dir.filePath("bare.csv")).size() / 1e6, same ? "yes" : "NO");
    bench::printRatio("Detail CSV export / bare loop (goal 2)", command, bare);
    std::printf("peak memory growth during the export: %.1f MB (goal: flat)\n", growth / 1024.0);
}

void benchAudit(int items)
{
    // Builds its own stock in a second fresh data module, sized by the audit count.
    DealerStock stock(items);
    const DbConnection& db = stock.bench.dm.connection();
    DealerAuditSelection s;
    s.asOf = QDate(2026, 3, 1);
    // Taken once, so both rounds lay out pages with the same stamp.
    const QDateTime now = QDateTime::currentDateTime();

    bench::Timing first;
    bench::Timing whole;
    int pages = 0;
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer timer;
        // std::clock gives this process's processor time, which is read alongside the wall clock.
        const std::clock_t cpuStart = std::clock();
        timer.start();
        const report::Report r = dealerAuditReport(db, s);
        report::PageStream stream(r, now);
        // The first next() lays out the first page, and the first timing stops there. The whole
        // timing keeps counting through the remaining pages, so it includes the first page.
        stream.next();
        first.keepBest({timer.nsecsElapsed() / 1e6, (std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC});
        while (stream.next()) {
        }
        whole.keepBest({timer.nsecsElapsed() / 1e6, (std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC});
        pages = stream.pagesHandedOut();
    }
    std::printf("audit, all dealers: first page %7.1f ms (cpu %7.1f; goal: under 2000 ms)\n", first.wall,
                first.cpu);
    std::printf("audit, all dealers: %d pages %7.1f ms (cpu %7.1f; goal: under 5000 ms)\n", pages, whole.wall,
                whole.cpu);

    // The audit's rows read alone, then folded into runs.
    const QStringList fields{field::IvModDate,     field::IvDealerID, field::IvSerial,   field::IvStat,
                             field::IvDescription, field::Name,       field::DMVLicense, field::TemplateID};
    // Only the 'G' rows, in the same order, so a dealer's consecutive serials stay adjacent. With
    // serial AA(k-1) for key k, the first run is AA000000–AA000005, and the sold AA000006 breaks
    // it before AA000007–AA000012.
    const QString sql = QStringLiteral(
        "SELECT d.IvModDate, d.IvDealerID, d.IvSerial, d.IvStat, g.IvDescription, n.Name, n.DMVLicense, "
        "m.TemplateID FROM IvDetail d, IvGroups g, IvMaster m, DVDealer n "
        "WHERE g.GroupIdCode = d.IvGroupID AND g.IvMasterID = m.MasterIdCode AND n.DealerIdCode = "
        "d.IvDealerID AND d.IvStat = 'G' "
        "ORDER BY n.Name, g.IvDescription, d.DetailIdCode");
    bench::Timing folded;
    bench::Timing read;
    int runs = 0;
    int rows = 0;
    for (int round = 0; round < 2; ++round) {
        // Reads the same eight fields of every row into a map. The ratio therefore measures the
        // folding alone, not the reading.
        read.keepBest(bench::timingOf([&] {
            auto source = std::make_shared<SqlRowSource>(db, sql);
            QVariantMap row;
            for (rows = 0; source->hasRow(rows); ++rows)
                for (const QString& f : fields)
                    row.insert(f, source->value(rows, f));
        }));
        // A fresh row source each round. Asking each run for its serials makes the fold do its
        // work, and the loop counts the runs.
        folded.keepBest(bench::timingOf([&] {
            SerialRunSource source(std::make_shared<SqlRowSource>(db, sql), fields,
                                   SerialSuccessor(db, SerialSuccessor::Mask::Series), false);
            for (runs = 0; source.hasRow(runs); ++runs)
                source.value(runs, run_field::Serials);
        }));
    }
    std::printf("%d rows folded into %d runs\n", rows, runs);
    bench::printRatio("rows folded into runs / read (goal 2)", folded, read);
}

} // namespace

// The export and the audit each build their own stock. A missing argument uses the defaults, while
// a non-numeric one reads as 0 items.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchDetailExport(argc > 1 ? std::atoi(argv[1]) : 1000000);
    benchAudit(argc > 2 ? std::atoi(argv[2]) : 300000);
    return 0;
}
