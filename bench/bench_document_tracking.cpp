// The Document Tracking window on a dealer with 5,000 tracking records. Measures
// opening the window until its record list has painted its first rows, against a
// baseline that reads every one of the dealer's records through the tracking view
// (what a list that read every row before painting would pay), and counts the rows
// the list had read when it first painted. The list must read only the rows it shows.
// Usage: bench_document_tracking [records] [repetitions]
#include "bench_data_module.h"
#include "bench_first_paint.h"
#include "database/field_names.h"
#include "database/view_model.h"
#include "doctrack/screens/document_tracking_window.h"
#include "shell/view_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSqlQuery>
#include <cstdio>

using namespace dv;

namespace {

const QString kClerk = QStringLiteral("BENCH");

// Gives the dealer `count` records with bare statements in one transaction: a
// defect or two each, dated over the last months.
void fillRecords(DataModule& dm, int dealer, int count)
{
    DbConnection& db = dm.connection();
    Transaction t(db);
    QSqlQuery record = db.prepare(QStringLiteral(
        "INSERT INTO IvDocTrk (IvDealerID, TransactionDate, DueDate, TransactionNumber, MCO_NSB_Buyer, "
        "OdomMissing, Status, DealerNotes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate start(2025, 1, 2);
    const QString levels = QStringLiteral("IROF");
    for (int i = 0; i < count; ++i) {
        const QDate date = start.addDays(i % 400);
        const QVariantList values{dealer,
                                  date.toString(Qt::ISODate),
                                  date.addDays(14).toString(Qt::ISODate),
                                  QStringLiteral("R%1").arg(i, 7, 10, QLatin1Char('0')),
                                  i % 2,
                                  i % 3 == 0 ? 1 : 0,
                                  QString(levels.at(i % 4)),
                                  QStringLiteral("Please return the signed forms.")};
        for (int v = 0; v < values.size(); ++v)
            record.bindValue(v, values[v]);
        DbConnection::run(record);
    }
    t.commit();
}

struct Opening
{
    double ms = 0;
    int rowsAtFirstPaint = 0;
};

// Opens the window on the current dealer, shows it and grabs it: the grab paints
// whatever the shown window had not painted yet.
Opening openWindow(AppContext& ctx)
{
    QElapsedTimer timer;
    timer.start();
    DocumentTrackingWindow form(ctx);
    bench::FirstPaint firstPaint(*form.recordGrid(), timer);
    form.show();
    QCoreApplication::processEvents();
    const QPixmap picture = form.grab();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!firstPaint.painted() || picture.isNull())
        std::printf("the record list did not paint\n");
    return {ms, firstPaint.rows()};
}

// Every record of the current dealer, read page by page through a model on the tracking view.
int readAllRecords(DataModule& dm)
{
    ViewModel model(dm.docTracking());
    while (model.canFetchMore())
        model.fetchMore();
    return model.rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int repetitions = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);

    bench::BenchDataModule bench(kClerk);
    DataModule& dm = bench.dm;
    dm.dealers().insert({{field::Name, "ARDEN MOTORS"}});
    const int dealer = dm.dealers().insert({{field::Name, "BAYSIDE AUTO"}});
    dm.dealers().insert({{field::Name, "CEDAR RIDGE AUTO MALL"}});
    if (!dm.openDocTrackingTable() || !dm.dealerLookup().open())
        throw Error(QStringLiteral("the tracking tables did not open"));
    QElapsedTimer fill;
    fill.start();
    fillRecords(dm, dealer, records);
    std::printf("filled %d tracking records of one dealer in %.1f ms\n", records, fill.nsecsElapsed() / 1e6);

    bench::BenchScreenContext screen(bench);
    dm.dealers().locate(dealer);
    // One unmeasured round warms the caches.
    openWindow(screen.ctx);
    dm.openDocTrackingTable(); // the window closes the tracking table when it closes
    readAllRecords(dm);

    QList<double> openings, readings;
    int rowsAtFirstPaint = 0, rowsRead = 0;
    for (int i = 0; i < repetitions; ++i) {
        const Opening opening = openWindow(screen.ctx);
        openings.append(opening.ms);
        rowsAtFirstPaint = std::max(rowsAtFirstPaint, opening.rowsAtFirstPaint);
        dm.openDocTrackingTable();
        QElapsedTimer timer;
        timer.start();
        rowsRead = readAllRecords(dm);
        readings.append(timer.nsecsElapsed() / 1e6);
    }
    const double open = bench::median(openings);
    const double readAll = bench::median(readings);
    std::printf(
        "opening the window until the records paint: %7.1f ms (median of %d; %d of %d records read at "
        "first paint)\n",
        open, repetitions, rowsAtFirstPaint, records);
    std::printf("reading all %d records of the dealer (baseline): %5.1f ms (median of %d)\n", rowsRead,
                readAll, repetitions);
    std::printf("ratio opening / baseline:                  %8.2f (goal: well under 1)\n", open / readAll);
    return 0;
}
