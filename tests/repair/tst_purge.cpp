/*
 * Tests the purge building blocks directly on BooksFixture books. recountSeries and recountGroups
 * set item-counted counters from the items and stamp the rows they change. purgeInventory removes
 * used-up series with their items and history, along with empty groups and order lines, and
 * returns counts. StockLedger refuses to purge live stock. Further tests cover template cleanup,
 * temporary files, a purge while another statement reads, and the default date. The purge goes by
 * the stored counters, so liveStockSurvives recounts first, as the screen does.
 */
#include "books_fixture.h"
#include "repair/consistency_check.h"
#include "repair/purge.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace dv;

namespace {
// The purge date, 2023-06-01 at 10:30: a group received at midnight of that day still counts as
// before it.
const QDateTime purgeDate(QDate(2023, 6, 1), QTime(10, 30));
// The day before the purge date, used as the receiving day of most rows.
const QDate before(2023, 5, 31);
// The date and clerk that a recount writes on each row it changes.
const RecountStamp stamp{QDate(2024, 1, 2), QStringLiteral("CLERK9")};
} // namespace

class TestPurge : public QObject
{
    Q_OBJECT

private slots:
    void recountsChangeOnlyItemByItemCountsAndStampThem()
    {
        test::BooksFixture f;
        const int dealer = f.addDealer();
        // Counted 1 with one Available item: already right, so it must not be stamped.
        const int right = f.addSeries(f.addTemplate(QStringLiteral("D")), before, 1);
        f.addItem(right, item_status::Available);
        // Counted 0 with one Available item, and its group holds 0 while an OnHand item sits in
        // it: each recount mends one row here, from 0 to 1.
        const int wrong = f.addSeries(f.addTemplate(QStringLiteral("D")), before, 0);
        const int group = f.addGroup(wrong, dealer, 0, true, before);
        f.addItem(wrong, item_status::Available);
        f.addItem(wrong, item_status::OnHand, group);
        // N counters of 30 and 5 with no items; the recounts must leave them as they are.
        const int nSeries = f.addSeries(f.addTemplate(QStringLiteral("N")), before, 30);
        const int nGroup = f.addGroup(nSeries, dealer, 5, true, before);

        // Each recount returns how many rows it changed.
        QCOMPARE(recountSeries(*f.db, stamp), 1);
        QCOMPARE(recountGroups(*f.db, stamp), 1);
        QCOMPARE(f.scalar(QStringLiteral("SELECT IvAvailable FROM IvMaster WHERE MasterIdCode = ?"), {wrong}),
                 1);
        QCOMPARE(f.scalar(QStringLiteral("SELECT IvAvailable FROM IvGroups WHERE GroupIdCode = ?"), {group}),
                 1);
        QCOMPARE(
            f.scalar(QStringLiteral("SELECT IvAvailable FROM IvMaster WHERE MasterIdCode = ?"), {nSeries}),
            30);
        QCOMPARE(f.scalar(QStringLiteral("SELECT IvAvailable FROM IvGroups WHERE GroupIdCode = ?"), {nGroup}),
                 5);
        // Stamped: exactly the rows whose count changed.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM IvMaster WHERE IvModDate = '2024-01-02' "
                                         "AND IvClerk = 'CLERK9'")),
                 1);
        // The single stamped series row is the wrong one.
        QCOMPARE(f.scalar(QStringLiteral("SELECT MasterIdCode FROM IvMaster WHERE IvClerk = 'CLERK9'")),
                 wrong);
        QCOMPARE(f.scalar(QStringLiteral("SELECT GroupIdCode FROM IvGroups WHERE IvClerk = 'CLERK9'")),
                 group);
        // A second recount finds nothing left to change and returns 0.
        QCOMPARE(recountSeries(*f.db, stamp), 0);
        QVERIFY(checkConsistency(*f.db).balanced());
    }

    void usedUpSeriesGoWithItemsAndHistory()
    {
        test::BooksFixture f;
        const int dealer = f.addDealer();
        const int tpl = f.addTemplate(QStringLiteral("D"));
        // Counted 0: one item at T in a group holding 0, one item at V without a group, and an
        // order line on the group.
        const int usedUp = f.addSeries(tpl, before, 0);
        const int group = f.addGroup(usedUp, dealer, 0, true, before);
        f.addItem(usedUp, QStringLiteral("T"), group);
        f.addItem(usedUp, QStringLiteral("V"));
        f.db->exec(QStringLiteral("INSERT INTO IvOrders (DealerID, IvGroupID) VALUES (?, ?)"),
                   {dealer, group});
        // One history row comes per item, hence 2; the group and its order line go with the
        // series.
        const PurgeOutcome outcome = purgeInventory(*f.db, purgeDate);
        QCOMPARE(outcome.series, 1);
        QCOMPARE(outcome.items, 2);
        QCOMPARE(outcome.history, 2);
        QCOMPARE(outcome.groups, 1);
        QCOMPARE(outcome.orderLines, 1);
        // The four inventory tables are left empty.
        QCOMPARE(f.rows(QStringLiteral("IvMaster")) + f.rows(QStringLiteral("IvDetail")) +
                     f.rows(QStringLiteral("IvHistry")) + f.rows(QStringLiteral("IvGroups")),
                 0);
        QVERIFY(checkConsistency(*f.db).balanced());
    }

    // Series that must survive, each for its own reason.
    void liveStockSurvives_data()
    {
        QTest::addColumn<QString>("invType");
        QTest::addColumn<QDate>("received");
        QTest::addColumn<int>("available");
        QTest::addColumn<QString>("itemStatus"); // empty: no items
        QTest::addColumn<int>("groupHolds");     // -1: no group
        QTest::addColumn<QString>("serialBeg");
        // Each row keeps its series for one reason: received on the purge day itself, an Available
        // item, items held at a dealer, N stock counted in the vault or at a dealer, Q stock at a
        // dealer, or a Q series with serial N/A.
        QTest::newRow("received on the purge day") << "D" << purgeDate.date() << 0 << "T" << -1 << "A0001";
        QTest::newRow("one item Available") << "D" << before << 0 << "A" << -1 << "A0001";
        QTest::newRow("items at a dealer (G)") << "D" << before << 0 << "G" << 1 << "A0001";
        QTest::newRow("items at a dealer (S)") << "D" << before << 0 << "S" << 1 << "A0001";
        QTest::newRow("N stock in the vault") << "N" << before << 25 << "" << -1 << "A0001";
        QTest::newRow("N stock at a dealer") << "N" << before << 0 << "" << 10 << "A0001";
        QTest::newRow("Q stock at a dealer") << "Q" << before << 0 << "" << 4 << "B0001";
        QTest::newRow("quantity-only N/A") << "Q" << before << 0 << "" << -1 << "N/A";
    }
    void liveStockSurvives()
    {
        QFETCH(QString, invType);
        QFETCH(QDate, received);
        QFETCH(int, available);
        QFETCH(QString, itemStatus);
        QFETCH(int, groupHolds);
        QFETCH(QString, serialBeg);
        test::BooksFixture f;
        const int series = f.addSeries(f.addTemplate(invType), received, available, serialBeg);
        // 0 stands for no group when groupHolds is -1.
        const int group = groupHolds >= 0 ? f.addGroup(series, f.addDealer(), groupHolds, true, before) : 0;
        if (!itemStatus.isEmpty())
            f.addItem(series, itemStatus, group);
        // The screen recounts before the purge.
        recountSeries(*f.db, stamp);
        // Recounting first corrects the Available row's counter from 0 to 1 before the purge reads
        // it.
        recountGroups(*f.db, stamp);
        const PurgeOutcome outcome = purgeInventory(*f.db, purgeDate);
        QCOMPARE(outcome.series, 0);
        QCOMPARE(f.rows(QStringLiteral("IvMaster")), 1);
        // The group survives when there is one, and each item keeps its one history row.
        QCOMPARE(f.rows(QStringLiteral("IvGroups")), groupHolds >= 0 ? 1 : 0);
        QCOMPARE(f.rows(QStringLiteral("IvHistry")), itemStatus.isEmpty() ? 0 : 1);
    }

    // The ledger purges only used-up stock: a series with an item Available, held by a dealer
    // or without a status is refused with the rest of the set, and a group that still holds
    // something is refused; nothing is removed. The purge's choice leaves such a series.
    void theLedgerRefusesToPurgeLiveStock_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("refusal");
        // The refusal names the series and reads its status word; a missing status reads "no
        // status".
        QTest::newRow("Available") << "A"
                                   << "The purge does not move S1 while it is Available.";
        QTest::newRow("on hand") << "S"
                                 << "The purge does not move S1 while it is On Hand.";
        QTest::newRow("no status") << ""
                                   << "The purge does not move S1 while it is no status.";
    }
    void theLedgerRefusesToPurgeLiveStock()
    {
        QFETCH(QString, status);
        QFETCH(QString, refusal);
        test::BooksFixture f;
        const int tpl = f.addTemplate(QStringLiteral("D"));
        const int usedUp = f.addSeries(tpl, before, 0);
        f.addItem(usedUp, QStringLiteral("T"));
        const int live = f.addSeries(tpl, before, 0);
        f.addItem(live, status);
        // A group of the used-up series that still holds 1, so the ledger refuses to purge it too.
        const int holding = f.addGroup(usedUp, f.addDealer(), 1, true, before);
        StockLedger ledger(*f.db, {});

        QString refused;
        try {
            // The set holds both series, so the live one makes the whole call fail.
            ledger.purgeSeries({usedUp, live});
        } catch (const StockMoveRefused& e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
        QVERIFY_THROWS_EXCEPTION(StockMoveRefused, ledger.purgeGroups({holding}));
        // Nothing is removed: 2 series, 2 items, 2 history rows and 1 group are still there.
        QCOMPARE(f.rows(QStringLiteral("IvMaster")) + f.rows(QStringLiteral("IvDetail")) +
                     f.rows(QStringLiteral("IvHistry")) + f.rows(QStringLiteral("IvGroups")),
                 7);

        // With the group emptied, purgeInventory removes the used-up series and its group but
        // leaves the live series.
        f.db->exec(QStringLiteral("UPDATE IvGroups SET IvAvailable = 0"));
        const PurgeOutcome outcome = purgeInventory(*f.db, purgeDate);
        QCOMPARE(outcome.series, 1);
        QCOMPARE(outcome.groups, 1);
        QCOMPARE(f.scalar(QStringLiteral("SELECT MasterIdCode FROM IvMaster")), live);
    }

    void emptyGroupsGoOnlyWhenPrintedSeriesGoneAndReceivedBefore_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QDateTime>("received");
        QTest::addColumn<bool>("seriesStays");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("printed, before") << true << QDateTime(before, QTime()) << false << true;
        // Midnight of the purge day comes before 10:30, so this group goes.
        QTest::newRow("purge day, before the time")
            << true << QDateTime(purgeDate.date(), QTime()) << false << true;
        QTest::newRow("unprinted") << false << QDateTime(before, QTime()) << false << false;
        QTest::newRow("after the date")
            << true << QDateTime(purgeDate.date().addDays(1), QTime()) << false << false;
        QTest::newRow("series still there") << true << QDateTime(before, QTime()) << true << false;
    }
    void emptyGroupsGoOnlyWhenPrintedSeriesGoneAndReceivedBefore()
    {
        QFETCH(bool, printed);
        QFETCH(QDateTime, received);
        QFETCH(bool, seriesStays);
        QFETCH(bool, deleted);
        test::BooksFixture f;
        // A counter of 5 keeps the series; at 0, with no items, the series is purged.
        const int series = f.addSeries(f.addTemplate(QStringLiteral("N")), before, seriesStays ? 5 : 0);
        // The group holds 0; only its printed flag, its receiving date and its series decide its
        // fate.
        f.addGroup(series, f.addDealer(), 0, printed, received.date());
        purgeInventory(*f.db, purgeDate);
        QCOMPARE(f.rows(QStringLiteral("IvGroups")), deleted ? 0 : 1);
    }

    void templatesWithoutDescriptionGoUnlessUsed()
    {
        test::BooksFixture f;
        f.addTemplate(QStringLiteral("D"), QString());
        f.addSeries(f.addTemplate(QStringLiteral("D"), QString()), purgeDate.date(), 3);
        f.db->exec(QStringLiteral("INSERT INTO IvTplate (IvType, IvTagType) VALUES ('D', 'T')"));
        // Of the three templates, only one is removed; the one that a series uses is among the two
        // that remain.
        QCOMPARE(purgeInventory(*f.db, purgeDate).templates, 1);
        QCOMPARE(f.rows(QStringLiteral("IvTplate")), 2);
    }

    void temporaryFilesGoAndNothingElse()
    {
        test::BooksFixture f;
        const QString temp = f.base.environment.temporaryFolder();
        QDir().mkpath(temp + QStringLiteral("keep"));
        // Two files at the top of the folder, plus a subfolder that must survive.
        for (const QString& name : {QStringLiteral("report1.tmp"), QStringLiteral("x_.pdf")}) {
            QFile file(temp + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A file in the data folder, outside the temporary folder, which must be left alone.
        QFile repairCopy(f.base.environment.dataFolder() + QStringLiteral("AgencyDB_.db"));
        QVERIFY(repairCopy.open(QIODevice::WriteOnly));
        repairCopy.close();
        clearTemporaryFiles(temp);
        // QDir::Files lists files only, so the kept subfolder does not show here.
        QCOMPARE(QDir(temp).entryList(QDir::Files), QStringList());
        QVERIFY(QDir(temp + QStringLiteral("keep")).exists());
        QVERIFY(repairCopy.exists());
    }

    // With another statement of the connection still reading, no table may be dropped
    // and no compaction run: the purge still works (twice, reusing its temporary tables),
    // its deletions are committed, and only the compaction is reported as not done.
    void purgeWhileAnotherStatementReads_data()
    {
        // Whether a second statement on the same connection is mid-read during the purge.
        QTest::addColumn<bool>("readerOpen");
        QTest::newRow("nothing else reading") << false;
        QTest::newRow("a statement still reading") << true;
    }

    void purgeWhileAnotherStatementReads()
    {
        QFETCH(bool, readerOpen);
        test::BooksFixture f;
        f.addDealer();
        const int tpl = f.addTemplate(QStringLiteral("D"));
        // A series counted 0 whose one item is Returned, and a series counted 0 with no items:
        // both are candidates.
        f.addItem(f.addSeries(tpl, before, 0), item_status::Returned);
        f.addSeries(tpl, before, 0, QStringLiteral("B0001"));
        // This uses the fixture's own connection; forward-only and stopped after next(), it keeps
        // a statement open.
        QSqlQuery reader(f.db->database());
        reader.setForwardOnly(true);
        if (readerOpen) {
            QVERIFY(reader.exec(QStringLiteral("SELECT DealerIdCode FROM DVDealer")));
            QVERIFY(reader.next());
        }
        // listPurge shows the same two series that the purge then removes.
        QCOMPARE(listPurge(*f.db, purgeDate).series.size(), 2);
        const PurgeOutcome outcome = purgeInventory(*f.db, purgeDate);
        QCOMPARE(outcome.series, 2);
        QCOMPARE(outcome.items, 1);
        // The server compacts beside statements still reading; SQLite does not.
        QCOMPARE(outcome.compacted, !readerOpen || f.base.onServer());
        QCOMPARE(listPurge(*f.db, purgeDate).series.size(), 0);
        // A second run, which reuses the temporary tables, finds nothing to remove.
        QCOMPARE(purgeInventory(*f.db, purgeDate).series, 0);
        // The reader is finished before reopen, so that no statement is left open when the
        // connection is replaced.
        reader.finish();
        f.reopen(); // what another connection sees: the deletions were committed
        QCOMPARE(f.rows(QStringLiteral("IvMaster")) + f.rows(QStringLiteral("IvDetail")) +
                     f.rows(QStringLiteral("IvHistry")),
                 0);
    }

    void defaultDateIsThreeYearsBack()
    {
        const QDateTime now(QDate(2024, 3, 1), QTime(9, 15));
        // 2024-03-01 less 1095 days is 2021-03-02, because three years back span 1096 days with 29
        // February 2024 among them; the time of day is kept.
        QCOMPARE(defaultPurgeDate(now), QDateTime(QDate(2021, 3, 2), QTime(9, 15)));
    }
};

// QTEST_GUILESS_MAIN runs these tests without a GUI application.
QTEST_GUILESS_MAIN(TestPurge)
#include "tst_purge.moc"
