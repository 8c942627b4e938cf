/*
 * Tests ViewModel, a paged item model over a DataModule table cursor, against a signed-in
 * DataModuleFixture. One test checks that rows arrive a page at a time, that headers and cells
 * read through, that a save empties the model while leaving it able to fetch again, and that
 * closing leaves it empty with nothing to fetch. Another checks that pages and the cursor's first,
 * next and prior walk the same tie-broken order, and one checks a chosen column list. A
 * data-driven test reads SQLite's query plans for each page statement to check that named indexes
 * serve them without a separate sort.
 */
#include "core/vocabularies.h"
#include "database/data_module_fixture.h"
#include "database/view_model.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <QTest>

using namespace dv;
using namespace dv::test;

class TestViewModel : public QObject
{
    Q_OBJECT

private slots:
    void fetchesAsItScrolls()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        const int series = fx.makeSeries();
        QList<QVariantMap> rows;
        // Serials run A0000 to A0999, zero-padded to four digits so they sort in the same order as
        // i; with a page size of 100 that takes ten fetches.
        for (int i = 0; i < 1000; ++i)
            rows.append({{field::IvMasterID, series},
                         {field::IvSerial, QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'))},
                         {field::IvStat, "A"}});
        dm.items().insertMany(rows);

        // The third argument sets how many rows each fetchMore adds, and nothing is read until the
        // first fetchMore, so the count starts at 0. With no column list the model shows the two
        // columns checked below.
        ViewModel model(dm.items(), nullptr, 100);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.canFetchMore());
        model.fetchMore();
        QCOMPARE(model.rowCount(), 100);
        // The tester is attached after the first page, so its checks run on a populated model and
        // on every later fetch.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Serial Number"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Status"));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("A0000"));
        QCOMPARE(model.data(model.index(0, 1)).toString(), statusText("A"));
        while (model.canFetchMore())
            model.fetchMore();
        QCOMPARE(model.rowCount(), 1000);
        QCOMPARE(model.data(model.index(999, 0)).toString(), QStringLiteral("A0999"));

        // A save through the view starts the model over; closing empties it.
        dm.items().insert({{field::IvSerial, "B0000"}});
        // The insert drops the fetched rows, yet canFetchMore stays true.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.canFetchMore());
        // Both cursors are closed before checking; once closed, canFetchMore is false, so nothing
        // can fill the model again.
        dm.series().close();
        dm.items().close();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.canFetchMore());
    }

    // Pages along an order with repeated and blank values give every row once, in order.
    void pagesFollowTheOrderThroughRepeatsAndBlanks()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        // Eight names, two of them blank and with Cole and Abel repeated; with pages of three, a
        // page can end inside a run of equal names, which is where a skipped or repeated row would
        // show.
        for (const char* name : {"Cole", "", "Abel", "Cole", "Baker", "", "Abel", "Cole"})
            dm.dealers().insert({{field::Name, name}});
        const SqlDialect& dialect = dm.connection().dialect();
        // The expected order comes straight from SQL, sorted by Name and then by DealerIdCode so
        // rows with equal names still have one fixed order; orderedField lets the dialect shape
        // each sort term.
        QSqlQuery q = dm.connection().exec(QStringLiteral("SELECT DealerIdCode FROM DVDealer ORDER BY %1, %2")
                                               .arg(dialect.orderedField(field::Name, false),
                                                    dialect.orderedField(field::DealerIdCode, false)));
        QList<int> expected;
        while (q.next())
            expected.append(q.value(0).toInt());

        ViewModel model(dm.dealers(), nullptr, 3);
        while (model.canFetchMore())
            model.fetchMore();
        QList<int> keys;
        for (int r = 0; r < model.rowCount(); ++r)
            keys.append(model.rowAt(r).value(field::DealerIdCode).toInt());
        QCOMPARE(keys, expected);

        // The cursor walks the same order forward and back, and stays at either end.
        TableCursor& dealers = dm.dealers();
        // first() must succeed since eight dealers exist. Walking next() until it fails and then
        // prior() until it fails checks both directions, and the final compare shows the cursor
        // stays on the first row once prior() fails.
        QVERIFY(dealers.first());
        QList<int> forward{dealers.currentKey()};
        while (dealers.next())
            forward.append(dealers.currentKey());
        QCOMPARE(forward, expected);
        QList<int> backward{dealers.currentKey()};
        while (dealers.prior())
            backward.prepend(dealers.currentKey());
        QCOMPARE(backward, expected);
        QCOMPARE(dealers.currentKey(), expected.first());
    }

    void showsTheChosenColumns()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        dm.dealers().insert({{field::Name, "ACE MOTORS"}, {field::PhoneFax, "555-0100"}});
        // Columns follow the order of the given list, so PhoneFax, headed FAX, comes first.
        ViewModel model(dm.dealers(), QStringList{field::PhoneFax, field::Name});
        model.fetchMore();
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("FAX"));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("555-0100"));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("ACE MOTORS"));
    }

    void readsUseTheNamedIndexes_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("index");
        // Each row pairs a view name passed to dm.view with the index name that must appear in
        // every plan for that view.
        QTest::newRow("items of a series") << "items"
                                           << "IvDetail_byMasterID";
        QTest::newRow("items of a group") << "groupItems"
                                          << "IvDetail_byGroupID";
        QTest::newRow("dealers by name") << "dealers"
                                         << "DVDealer_byName";
        QTest::newRow("history of an item") << "itemHistory"
                                            << "IvHistry_byDetailID";
    }
    void readsUseTheNamedIndexes()
    {
        QFETCH(QString, view);
        QFETCH(QString, index);
        DataModuleFixture fx;
        if (fx.onServer())
            QSKIP("the plans read here are SQLite's; the server plans small tables by their size");
        DataModule& dm = fx.openSignedIn();
        dm.groupItems().open();
        // One dealer, one group of that dealer, a series and one item in the group give each of
        // the four views a row, so hasCurrent can hold whichever view is under test.
        const int dealer = dm.dealers().insert({{field::Name, "Ace"}});
        const int group = dm.groups().insert({{field::IvDealerID, dealer}});
        fx.makeSeries();
        dm.items().insert({{field::IvSerial, "A1"}, {field::IvStat, "A"}, {field::IvGroupID, group}});
        dm.groups().locate(group); // the group view follows its items again
        TableCursor& v = dm.view(view);
        QVERIFY(v.hasCurrent());
        const QVariantMap after = v.currentRow();
        // Three page reads are planned: the first page with no start row, then forward and
        // backward from the current row, each of 50 rows.
        const std::pair<const QVariantMap*, bool> reads[] = {
            {nullptr, false}, {&after, false}, {&after, true}};
        for (const auto& [from, backward] : reads) {
            const TableCursor::Statement s = v.pageStatement(from, 50, backward);
            // Column 3 of SQLite's EXPLAIN QUERY PLAN output is the detail text; a TEMP B-TREE
            // line would mean the rows are sorted separately instead of read in index order.
            QSqlQuery plan = dm.connection().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
            QString details;
            while (plan.next())
                details += plan.value(3).toString() + QLatin1Char('\n');
            QVERIFY2(details.contains(QStringLiteral("INDEX ") + index), qPrintable(details));
            QVERIFY2(!details.contains(QStringLiteral("TEMP B-TREE")), qPrintable(details));
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestViewModel)
#include "tst_view_model.moc"
