/*
 * Tests checkConsistency, which reads the books and returns a report of findings, each with a
 * table and a sentence. makeBalancedBooks writes a vault where every check holds. Each data row of
 * eachImbalanceIsFound then applies one statement that breaks exactly one rule, so the report must
 * hold exactly one finding, for that table. Other tests cover quantity series, whose counters are
 * not item counts, and a damaged index, which the check reports last under "database".
 */
#include "books_fixture.h"
#include "repair/consistency_check.h"

#include <QTest>

using namespace dv;

class TestConsistencyCheck : public QObject
{
    Q_OBJECT

    // A balanced vault: a "D" series with two Available items (one marked outside every
    // group, as receiving marks it) and one at a dealer's group, an "N" series whose counters
    // the items do not govern, an order line; one agency profile, dealers with a ZEB code and
    // without one.
    void makeBalancedBooks(test::BooksFixture& f)
    {
        // The first dealer added is dealer 1, ACME MOTORS, as the expected shared-code sentence
        // shows.
        const int dealer = f.addDealer();
        // Only this dealer has code Z100; the shared-code damage adds a second dealer with the
        // same code.
        f.db->exec(QStringLiteral("UPDATE DVDealer SET ZEBCode = 'Z100' WHERE DealerIdCode = ?"), {dealer});
        // Two empty codes and a NULL one: dealers without a code must not count as sharing one.
        f.db->exec(QStringLiteral("INSERT INTO DVDealer (Name, ZEBCode) VALUES ('NO CODE ONE', ''), "
                                  "('NO CODE TWO', ''), ('NO CODE THREE', NULL)"));
        // Exactly one agency profile; a second row is a finding.
        f.db->exec(QStringLiteral("INSERT INTO DVAgency (Name) VALUES ('DORVIA NORTH')"));
        // A counter of 2, matching the two Available items written below.
        const int series = f.addSeries(f.addTemplate(QStringLiteral("D")), QDate(2020, 1, 1), 2);
        // The group holds 1, matching the one Shipped item written into it.
        const int group = f.addGroup(series, dealer, 1, true, QDate(2020, 2, 1));
        const int vaultItem = f.addItem(series, item_status::Available);
        // IvGroupID -1 marks this item as outside every group; the two "available item" damages
        // pick it out by that -1, and the finding shows -1 as group none.
        f.db->exec(QStringLiteral("UPDATE IvDetail SET IvGroupID = -1 WHERE DetailIdCode = ?"), {vaultItem});
        f.addItem(series, item_status::Available);
        f.addItem(series, item_status::Shipped, group);
        // An N series counted 40, with a group holding 10 and no items at all; the check must not
        // compare these counters with item counts.
        const int nSeries = f.addSeries(f.addTemplate(QStringLiteral("N")), QDate(2020, 1, 1), 40);
        f.addGroup(nSeries, dealer, 10, true, QDate(2020, 2, 1));
        // An order line that points at a real group, so that only the damage row makes it dangle.
        f.db->exec(QStringLiteral("INSERT INTO IvOrders (DealerID, IvGroupID) VALUES (?, ?)"),
                   {dealer, group});
    }

private slots:
    void balancedBooksPass()
    {
        test::BooksFixture f;
        makeBalancedBooks(f);
        const ConsistencyReport report = checkConsistency(*f.db);
        // On failure, the report's own lines are printed.
        QVERIFY2(report.balanced(), qPrintable(report.lines().join(QLatin1Char('\n'))));
        // A balanced report is this single line.
        QCOMPARE(report.lines(), QStringList{QStringLiteral("The books balance: every check holds.")});
    }

    void eachImbalanceIsFound_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("words");
        // IvAvailable = 2 picks out the D series alone, because the N series holds 40.
        QTest::newRow("series count") << "UPDATE IvMaster SET IvAvailable = 5 WHERE IvAvailable = 2"
                                      << "IvMaster"
                                      << "says 5 available, but 2 of its items are Available";
        // IvAvailable = 1 picks out the D series' group; the N group holds 10.
        QTest::newRow("group count") << "UPDATE IvGroups SET IvAvailable = 0 WHERE IvAvailable = 1"
                                     << "IvGroups"
                                     << "says 0 held by the dealer, but the dealer holds 1";
        // This moves the items at status G to a series key that no row has.
        QTest::newRow("item without series") << "UPDATE IvDetail SET IvMasterID = 99 WHERE IvStat = 'G'"
                                             << "IvDetail"
                                             << "belongs to series 99, which does not exist";
        // IvAvailable = 10 picks out the N series' group.
        QTest::newRow("group without dealer") << "UPDATE IvGroups SET IvDealerID = 77 WHERE IvAvailable = 10"
                                              << "IvGroups"
                                              << "belongs to dealer 77, who does not exist";
        QTest::newRow("group without series") << "UPDATE IvGroups SET IvMasterID = 88 WHERE IvAvailable = 10"
                                              << "IvGroups"
                                              << "shipped from series 88, which does not exist";
        QTest::newRow("order line without group") << "UPDATE IvOrders SET IvGroupID = 66"
                                                  << "IvOrders"
                                                  << "points at group 66, which does not exist";
        QTest::newRow("history without item") << "INSERT INTO IvHistry (IvDetailID) VALUES (55)"
                                              << "IvHistry"
                                              << "belongs to item 55, which does not exist";
        // The MIN subqueries give group 1 and dealer 1, which the expected sentence names.
        QTest::newRow("available item in a group")
            << "UPDATE IvDetail SET IvGroupID = (SELECT MIN(GroupIdCode) FROM IvGroups), "
               "IvDealerID = (SELECT MIN(DealerIdCode) FROM DVDealer) WHERE IvGroupID = -1"
            << "IvDetail"
            << "is Available but still names group 1 and dealer 1";
        // Only the dealer is set, and the group stays -1, so the sentence says group none.
        QTest::newRow("available item of a dealer") << "UPDATE IvDetail SET IvDealerID = (SELECT "
                                                       "MIN(DealerIdCode) FROM DVDealer) WHERE IvGroupID = -1"
                                                    << "IvDetail"
                                                    << "is Available but still names group none and dealer 1";
        // The second profile is named beside row 1, the first agency written.
        QTest::newRow("second agency row")
            << "INSERT INTO DVAgency (Name) VALUES ('DORVIA SOUTH')"
            << "DVAgency"
            << "(DORVIA SOUTH) is a second profile beside row 1 (DORVIA NORTH)";
        // The name is shown as it is, per cent sign and all.
        QTest::newRow("shared ZEB code")
            << "INSERT INTO DVDealer (Name, ZEBCode) VALUES ('50%2 MOTORS', 'Z100')"
            << "DVDealer"
            << "(50%2 MOTORS) has ZEB code Z100, which dealer 1 (ACME MOTORS) has";
    }
    void eachImbalanceIsFound()
    {
        QFETCH(QString, damage);
        QFETCH(QString, table);
        QFETCH(QString, words);
        test::BooksFixture f;
        makeBalancedBooks(f);
        // Exactly one rule is broken per data row, so exactly one finding is expected.
        f.db->exec(damage);
        const ConsistencyReport report = checkConsistency(*f.db);
        QCOMPARE(report.findings.size(), 1);
        QCOMPARE(report.findings.first().table, table);
        QVERIFY2(report.findings.first().text.contains(words), qPrintable(report.findings.first().text));
        // The report's lines open with the finding's table name and a colon.
        QCOMPARE(report.lines().first(), table + QLatin1Char(':'));
    }

    // A Q series counted 500 and a group holding 50, with no items: still balanced.
    void quantitySeriesCountersAreNotItemCounts()
    {
        test::BooksFixture f;
        const int series = f.addSeries(f.addTemplate(QStringLiteral("Q")), QDate(2020, 1, 1), 500);
        f.addGroup(series, f.addDealer(), 50, false, QDate(2020, 1, 2));
        QVERIFY(checkConsistency(*f.db).balanced());
    }

    void integrityCheckFindsADamagedIndex()
    {
        test::BooksFixture f;
        makeBalancedBooks(f);
        // The damage depends on the engine: the server marks the index invalid, while a database
        // file gets its index definition rewritten.
        if (f.base.onServer()) {
            // An index left unusable, as a build that failed half way leaves it.
            f.db->exec(QStringLiteral("UPDATE pg_index SET indisvalid = false "
                                      "WHERE indexrelid = 'ivdetail_byserial'::regclass"));
        } else {
            // Rows written with the index switched off, so the index no longer lists them.
            f.db->exec(QStringLiteral("PRAGMA writable_schema = ON"));
            // The stored definition now says the index covers IvClerk while its entries were built
            // from serials; that mismatch is what the integrity check reports.
            f.db->exec(QStringLiteral(
                "UPDATE sqlite_master SET sql = 'CREATE INDEX IvDetail_bySerial ON IvDetail (IvClerk)' "
                "WHERE name = 'IvDetail_bySerial'"));
            f.db->exec(QStringLiteral("PRAGMA writable_schema = OFF"));
        }
        // SQLite reads the schema when a connection opens, so the rewritten definition takes
        // effect only after this reopen.
        f.close();
        f.reopen();
        const ConsistencyReport report = checkConsistency(*f.db);
        QVERIFY(!report.balanced());
        // The integrity finding comes after the books' own findings, under the table name
        // "database".
        QCOMPARE(report.findings.last().table, QStringLiteral("database"));
    }
};

// QTEST_GUILESS_MAIN runs these tests without a GUI application.
QTEST_GUILESS_MAIN(TestConsistencyCheck)
#include "tst_consistency_check.moc"
