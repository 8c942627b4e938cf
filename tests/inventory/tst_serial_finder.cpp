#include "inventory/serial_finder.h"
#include "inventory/serial_finder_fixture.h"
#include "inventory/serial_match_model.h"

#include <QSqlQuery>
#include <QTest>

using namespace dv;
using namespace dv::test;

namespace {

// The first `rows` rows of the finder's grid, each as its cells joined by "|".
QStringList gridLines(const SerialFinding& finding, int rows)
{
    SerialMatchModel model;
    model.setFinding(finding);
    QStringList lines;
    for (int r = 0; r < std::min(rows, model.rowCount()); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells.append(model.index(r, c).data().toString());
        lines.append(cells.join(QLatin1Char('|')));
    }
    return lines;
}

} // namespace

class TestSerialFinder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SerialFinderFixture> m_fx;

private slots:
    void initTestCase()
    {
        // Dates show in the short form of the clerk's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_fx = std::make_unique<SerialFinderFixture>();
        m_fx->openStock();
    }
    void cleanupTestCase() { m_fx.reset(); }

    void findsWhereASerialIs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("firstLines");
        QTest::addColumn<QString>("count");

        const QString vault = "|Item|DECAL 2027|AB1000-AB1059|";
        const QString dealer = "|3/10/26 JLEE|HARLAN FALLS MOTORS, group AB1010-AB1019";
        QTest::newRow("in the vault, typed as a clerk might")
            << " ab1003 " << 50 << QStringList{"AB1003" + vault + "Available|3/9/26 MROSS|Vault"}
            << "1 found";
        QTest::newRow("shipped to a dealer")
            << "AB1012" << 50 << QStringList{"AB1012" + vault + "Shipped" + dealer} << "1 found";
        QTest::newRow("returned by the dealer")
            << "AB1015" << 50 << QStringList{"AB1015" + vault + "Returned" + dealer} << "1 found";
        QTest::newRow("a printed title form")
            << "K4500105" << 50
            << QStringList{"K4500105|Title form|TITLE FORMS K|K4500101-K4500110|Printed|3/9/26 MROSS|"
                           "Title file DVTITLE.001 of 3/9/26, printed 3/10/26"}
            << "1 found";
        QTest::newRow("a blank title form")
            << "K4500102" << 50
            << QStringList{"K4500102|Title form|TITLE FORMS K|K4500101-K4500110|Available|3/9/26 "
                           "MROSS|Vault"}
            << "1 found";
        QTest::newRow("present under two templates")
            << "AB1000" << 50
            << QStringList{"AB1000" + vault + "Available|3/9/26 MROSS|Vault",
                           "AB1000|Item|DECAL 2028|AB1000-AB1000|Available|3/9/26 MROSS|Vault"}
            << "2 found";
        QTest::newRow("not found") << "AB2000" << 50 << QStringList{} << "0 found";
        QTest::newRow("nothing typed") << "   " << 50 << QStringList{} << "0 found";
        QTest::newRow("a prefix with many matches, cut")
            << "AB10" << 50
            << QStringList{"AB1000" + vault + "Available|3/9/26 MROSS|Vault",
                           "AB1000|Item|DECAL 2028|AB1000-AB1000|Available|3/9/26 MROSS|Vault",
                           "AB1001" + vault + "Available|3/9/26 MROSS|Vault"}
            << "50 of 61 shown";
        QTest::newRow("a prefix of title forms") << "K450011" << 50
                                                 << QStringList{"K4500110|Title form|TITLE FORMS K|K4500101-"
                                                                "K4500110|Available|3/9/26 MROSS|Vault"}
                                                 << "1 found";
        QTest::newRow("a page of one, over both kinds") << "" << 1 << QStringList{} << "0 found";
    }
    void findsWhereASerialIs()
    {
        QFETCH(QString, typed);
        QFETCH(int, limit);
        QFETCH(QStringList, firstLines);
        QFETCH(QString, count);
        const SerialFinding finding = findSerial(m_fx->dm->connection(), typed, limit);
        QCOMPARE(gridLines(finding, int(firstLines.size())), firstLines);
        QCOMPARE(findingCountText(finding), count);
        QVERIFY(finding.matches.size() <= limit);
    }

    // Both kinds are merged in serial order and cut to the page, the count over both.
    void mixesItemsAndTitleFormsInSerialOrder()
    {
        m_fx->exec("UPDATE IvDetail SET IvSerial = 'K4500103X' WHERE IvSerial = 'AB1059'");
        const SerialFinding finding = findSerial(m_fx->dm->connection(), "K4500103", 50);
        m_fx->exec("UPDATE IvDetail SET IvSerial = 'AB1059' WHERE IvSerial = 'K4500103X'");
        QStringList serials;
        for (const SerialMatch& m : finding.matches)
            serials.append(m.serial);
        QCOMPARE(serials, (QStringList{"K4500103", "K4500103X"}));
        QCOMPARE(findingCountText(findSerial(m_fx->dm->connection(), "K45", 4)), QString("4 of 10 shown"));
        QCOMPARE(findingCountText(findSerial(m_fx->dm->connection(), "", 4)), QString("0 found"));
    }

    // A database made before title forms were received or printed lacks their tables:
    // the items are found all the same.
    void findsItemsWithoutTheTitleTables_data()
    {
        QTest::addColumn<bool>("titleTables");
        QTest::newRow("no title tables") << false;
        QTest::newRow("title forms, no print runs") << true;
    }
    void findsItemsWithoutTheTitleTables()
    {
        QFETCH(bool, titleTables);
        VaultSeriesFixture fx;
        fx.openVault();
        if (titleTables)
            QVERIFY(fx.dm->openTitleTables());
        QVERIFY(!fx.dm->connection().tableExists("TitlePrn"));
        fx.receive("DECAL 2027", "AB1000", "AB1009", "10");
        const SerialFinding finding = findSerial(fx.dm->connection(), "AB1005", 50);
        QCOMPARE(finding.matches.value(0).serial, QString("AB1005"));
        QCOMPARE(findingCountText(finding), QString("1 found"));
    }

    void prefixUpperBound_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("bound");
        QTest::newRow("digit") << "A10"
                               << "A11";
        QTest::newRow("letter") << "AZ"
                                << "A[";
        QTest::newRow("nine") << "A9"
                              << "A:";
        QTest::newRow("highest unit carries") << QString("A") + QChar(0xFFFF) << "B";
        QTest::newRow("empty") << ""
                               << "";
    }
    void prefixUpperBound()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, bound);
        QCOMPARE(dv::prefixUpperBound(prefix), bound);
    }

    // Every statement finds its rows through an index or a key: a SCAN of a table
    // (without an index) reads the whole table and fails.
    void neverScansATable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("exact") << "AB1003";
        QTest::newRow("prefix") << "AB";
    }
    void neverScansATable()
    {
        QFETCH(QString, typed);
        if (m_fx->onServer())
            QSKIP("the plans read here are SQLite's; the server plans small tables by their size");
        const DbConnection& db = m_fx->dm->connection();
        const QList<SerialLookup> lookups = serialLookups(db, typed, 50);
        QCOMPARE(lookups.size(), 4); // items and title forms: page and count each
        for (const SerialLookup& lookup : lookups) {
            QSqlQuery plan = db.exec("EXPLAIN QUERY PLAN " + lookup.sql, lookup.params);
            QStringList steps;
            while (plan.next())
                steps.append(plan.value(3).toString());
            for (const QString& step : steps) {
                // "SCAN found" (the counted subquery) reads the rows the indexed subquery gave, no table.
                const bool tableScan = step.startsWith("SCAN ") && !step.contains("USING") &&
                                       step != "SCAN found" && !step.contains("CONSTANT ROW");
                QVERIFY2(!tableScan, qPrintable(steps.join(" / ") + "\n" + lookup.sql));
                QVERIFY2(!step.contains("TEMP B-TREE"), qPrintable(steps.join(" / ")));
            }
            QVERIFY2(steps.join(' ').contains("bySerial"), qPrintable(steps.join(" / ")));
        }
    }

    // Show and history put the shared views on the match.
    void locatesTheViewsOnAMatch()
    {
        DataModule& dm = *m_fx->dm;
        const auto first = [&](const char* serial) {
            return findSerial(dm.connection(), serial, 50).matches.value(0);
        };
        const SerialMatch second = findSerial(dm.connection(), "AB1000", 50).matches.value(1);
        QVERIFY(locateInVault(dm, second));
        QCOMPARE(dm.items().value(field::IvSerial).toString(), QString("AB1000"));
        QCOMPARE(dm.templates().value(field::IvDescription).toString(), QString("DECAL 2028"));

        const SerialMatch atDealer = first("AB1012");
        dm.groupItems().open(); // as the dealer inventory window does
        QVERIFY(locateAtDealer(dm, atDealer));
        QCOMPARE(dm.dealers().currentKey(), m_fx->dealerId);
        QCOMPARE(dm.groupItems().value(field::IvSerial).toString(), QString("AB1012"));
        QVERIFY(!locateAtDealer(dm, first("AB1003"))); // in the vault

        const SerialMatch form = first("K4500105");
        QVERIFY(!locateInVault(dm, form));
        QVERIFY(locateTitleForm(dm, form));
        QCOMPARE(dm.titleForms().value(field::IvSerial).toString(), QString("K4500105"));
    }
};

QTEST_GUILESS_MAIN(TestSerialFinder)
#include "tst_serial_finder.moc"
