// The Dealer Inventory window on a dealer with 5,000 groups. Measures opening the
// window until its group grid has painted its first rows, against a baseline that
// reads every one of the dealer's groups through the groups view (what a grid that
// read every row before painting would pay), and counts the rows the grid had read
// when it first painted. The grid must read only the rows it shows.
// Usage: bench_dealer_inventory [groups] [repetitions]
#include "bench_data_module.h"
#include "bench_first_paint.h"
#include "database/field_names.h"
#include "database/view_model.h"
#include "dealers/screens/dealer_inventory_window.h"
#include "shell/view_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

using namespace dv;

namespace {

const QString kClerk = QStringLiteral("BENCH");

// Gives the dealer `count` groups of the series with bare statements in one transaction.
void fillGroups(DataModule& dm, int dealer, int series, int count)
{
    DbConnection& db = dm.connection();
    Transaction t(db);
    QSqlQuery group = db.prepare(
        QStringLiteral("INSERT INTO IvGroups (IvMasterID, IvDealerID, IvStat, IvDescription, IvSerialBeg, "
                       "IvSerialEnd, IvCount, IvAvailable, IvRcvdDate, IvModDate, IvPrint, IvClerk) "
                       "VALUES (?, ?, 'G', 'DECAL 2027', ?, ?, 10, 10, '2026-01-05', '2026-01-05', 1, ?)"));
    const auto serial = [](int i) { return QStringLiteral("AB%1").arg(i, 6, 10, QLatin1Char('0')); };
    for (int i = 0; i < count; ++i) {
        const QVariantList values{series, dealer, serial(i * 10), serial(i * 10 + 9), kClerk};
        for (int v = 0; v < values.size(); ++v)
            group.bindValue(v, values[v]);
        DbConnection::run(group);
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
    DealerInventoryWindow form(ctx);
    bench::FirstPaint firstPaint(*form.groupGrid(), timer);
    form.show();
    QCoreApplication::processEvents();
    const QPixmap picture = form.grab();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!firstPaint.painted() || picture.isNull())
        std::printf("the group grid did not paint\n");
    return {ms, firstPaint.rows()};
}

// Every group of the current dealer, read page by page through a model on the groups view.
int readAllGroups(DataModule& dm)
{
    ViewModel model(dm.groups());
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
    const int groups = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int repetitions = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);

    bench::BenchDataModule bench(kClerk);
    DataModule& dm = bench.dm;
    const int templateId = dm.allTemplates().insert({{field::IvDescription, "DECAL 2027"},
                                                     {field::IvTagType, "D"},
                                                     {field::IvType, "D"},
                                                     {field::IvBeginTemplate, "aa9999"},
                                                     {field::IvEndTemplate, "aa9999"}});
    const int series = dm.series().insert({{field::TemplateID, templateId}});
    dm.dealers().insert({{field::Name, "ARDEN MOTORS"}});
    const int dealer = dm.dealers().insert({{field::Name, "BAYSIDE AUTO"}});
    QElapsedTimer fill;
    fill.start();
    fillGroups(dm, dealer, series, groups);
    std::printf("filled %d groups of one dealer in %.1f ms\n", groups, fill.nsecsElapsed() / 1e6);

    bench::BenchScreenContext screen(bench);
    dm.dealers().locate(dealer);
    // The window hides groups of retired templates from its first opening on; the
    // baseline reads the same filtered view. One unmeasured round warms the caches.
    dm.setGroupFilter(true);
    openWindow(screen.ctx);
    readAllGroups(dm);

    QList<double> openings, readings;
    int rowsAtFirstPaint = 0, rowsRead = 0;
    for (int i = 0; i < repetitions; ++i) {
        const Opening opening = openWindow(screen.ctx);
        openings.append(opening.ms);
        rowsAtFirstPaint = std::max(rowsAtFirstPaint, opening.rowsAtFirstPaint);
        QElapsedTimer timer;
        timer.start();
        rowsRead = readAllGroups(dm);
        readings.append(timer.nsecsElapsed() / 1e6);
    }
    const double open = bench::median(openings);
    const double readAll = bench::median(readings);
    std::printf("opening the window until the groups paint: %8.1f ms (median of %d; %d of %d groups read at "
                "first paint)\n",
                open, repetitions, rowsAtFirstPaint, groups);
    std::printf("reading all %d groups of the dealer (baseline): %5.1f ms (median of %d)\n", rowsRead,
                readAll, repetitions);
    std::printf("ratio opening / baseline:                  %8.2f (goal: well under 1)\n", open / readAll);
    return 0;
}
