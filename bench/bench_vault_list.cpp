// The vault browser on a large vault: a million items in series of 10,000 under a
// few templates. Measures opening the browser until the item grid shows its first
// rows, and selecting another series until its items show, against a baseline
// that reads a whole series' items (what a grid that read every row would pay).
// The grids must read only the rows they show. Also times returning a whole
// 10,000-item series (every item saved with its stamps and history row).
// Usage: bench_vault_list [items] [items per series]
#include "bench_data_module.h"
#include "database/view_model.h"
#include "inventory/screens/vault_list_window.h"
#include "inventory/vault_commands.h"
#include "shell/view_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <cstdio>

using namespace dv;

namespace {

const QString kClerk = QStringLiteral("BENCH");

// Lets the grids follow the views and read what they show.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    bench::LargeVault vault(argc, argv, kClerk);
    bench::BenchDataModule& bench = vault.bench;
    DataModule& dm = bench.dm;
    const QList<int>& templates = vault.templates;
    const int perSeries = vault.perSeries;

    bench::BenchScreenContext screen(bench);

    // Opening: the first template, its first series and that series' first items.
    dm.templates().locate(templates[1]);
    QElapsedTimer timer;
    timer.start();
    VaultListWindow form(screen.ctx);
    form.show();
    settle();
    const double opening = ms(timer);
    ViewGrid* itemGrid = form.itemGrid();
    std::printf("opening the browser until the items show:   %8.1f ms (%d of %d items read)\n", opening,
                itemGrid->model()->rowCount(), dm.items().rowCount());

    // Selecting each series of the template in turn (click on its row).
    ViewGrid* seriesGrid = form.seriesGrid();
    while (seriesGrid->model()->canFetchMore({}))
        seriesGrid->model()->fetchMore({});
    const int seriesCount = seriesGrid->model()->rowCount();
    double selecting = 0;
    int slowestRows = 0;
    for (int row = 1; row < seriesCount; ++row) {
        const QRect cell = seriesGrid->visualRect(seriesGrid->model()->index(row, 0));
        timer.restart();
        if (cell.isValid())
            QTest::mouseClick(seriesGrid->viewport(), Qt::LeftButton, {}, cell.center());
        else
            seriesGrid->setCurrentIndex(seriesGrid->model()->index(row, 0));
        settle();
        selecting += ms(timer);
        slowestRows = std::max(slowestRows, itemGrid->model()->rowCount());
    }
    const double perSelection = selecting / std::max(1, seriesCount - 1);

    // Baseline: every item of one series read into memory.
    const int masterId = dm.series().currentKey();
    timer.restart();
    QSqlQuery all = dm.connection().exec(
        QStringLiteral("SELECT * FROM IvDetail WHERE IvMasterID = ? ORDER BY DetailIdCode"), {masterId});
    QList<QVariantMap> rows;
    while (all.next()) {
        QVariantMap row;
        for (int c = 0; c < all.record().count(); ++c)
            row.insert(all.record().fieldName(c), all.value(c));
        rows.append(row);
    }
    const double readAll = ms(timer);

    std::printf("selecting another series until its items show: %6.1f ms each over %d series (%d items read "
                "at most)\n",
                perSelection, seriesCount - 1, slowestRows);
    std::printf("reading all %lld items of a series (baseline):   %6.1f ms\n", qlonglong(rows.size()),
                readAll);
    std::printf("ratio selection / baseline:                     %6.2f (goal: well under 1)\n",
                perSelection / readAll);

    // Returning the current series: each available item saved with its stamps and history.
    bench.prompter.setNextAnswer(Prompter::Answer::Yes);
    timer.restart();
    form.returnSeries();
    settle();
    std::printf("returning a series of %d items:               %8.1f ms\n", perSeries, ms(timer));
    return 0;
}
