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
const QStringList kTemplates{QStringLiteral("DECAL 2026"), QStringLiteral("DECAL 2027"),
                             QStringLiteral("MOTORCYCLE"), QStringLiteral("TRAILER")};

// Fills the vault with bare statements: the series spread over the templates.
void fillVault(DataModule& dm, const QList<int>& templates, int items, int perSeries)
{
    DbConnection& db = dm.connection();
    Transaction t(db);
    QSqlQuery series =
        db.prepare(QStringLiteral("INSERT INTO \"IvMaster\" (TemplateID, IvSerialBeg, IvSerialEnd, IvCount, "
                                  "IvAvailable, IvRcvdDate, IvModDate, "
                                  "IvClerk) VALUES (?, ?, ?, ?, ?, '2026-01-05', '2026-01-05', ?)"));
    QSqlQuery item = db.prepare(QStringLiteral(
        "INSERT INTO \"IvDetail\" (IvMasterID, IvSerial, IvGroupID, IvStat, IvRcvdDate, IvModDate, IvClerk) "
        "VALUES (?, ?, -1, 'A', '2026-01-05', '2026-01-05', ?)"));
    for (int first = 0, n = 0; first < items; first += perSeries, ++n) {
        const int count = std::min(perSeries, items - first);
        const auto serial = [](int i) { return QStringLiteral("AA%1").arg(i, 6, 10, QLatin1Char('0')); };
        const QVariantList values{
            templates[n % templates.size()], serial(first), serial(first + count - 1), count, count, kClerk};
        for (int i = 0; i < values.size(); ++i)
            series.bindValue(i, values[i]);
        DbConnection::run(series);
        const QVariant masterId = series.lastInsertId();
        for (int i = first; i < first + count; ++i) {
            item.bindValue(0, masterId);
            item.bindValue(1, serial(i));
            item.bindValue(2, kClerk);
            DbConnection::run(item);
        }
    }
    t.commit();
}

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int perSeries = argc > 2 ? std::atoi(argv[2]) : 10000;

    bench::BenchDataModule bench(kClerk);
    DataModule& dm = bench.dm;
    QList<int> templates;
    for (const QString& description : kTemplates)
        templates.append(dm.allTemplates().insert({{field::IvDescription, description},
                                                   {field::IvTagType, "D"},
                                                   {field::IvType, "D"},
                                                   {field::IvBeginTemplate, "aa9999"},
                                                   {field::IvEndTemplate, "aa9999"}}));
    QElapsedTimer fill;
    fill.start();
    fillVault(dm, templates, items, perSeries);
    std::printf("filled %d items in series of %d in %.1f s\n", items, perSeries, fill.nsecsElapsed() / 1e9);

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
        QStringLiteral("SELECT * FROM \"IvDetail\" WHERE IvMasterID = ? ORDER BY DetailIdCode"), {masterId});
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
