/*
 * Tests the inventory purge screen against books written row by row. One test checks what the two
 * grids list for the picked date and what a purge through the screen removes. The other runs the
 * menu command, once answered Cancel and once OK. Both fix the clock at `now`, so the default date
 * and the time carried into the purge date are known, and both build the same books through fill.
 * The command test answers the prompter before the command runs, then inspects the dialog from
 * whenModal once it shows.
 */
#include "core/clock.h"
#include "database/data_module.h"
#include "repair/screens/purge_inventory_dialog.h"
#include "repair_screen_fixture.h"
#include "support/screenshots.h"
#include "support/when_modal.h"

#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace dv;
using namespace dv::test;

namespace {
// The fixed time for ScopedFixedClock: the screen's default date is this day less 1095 days, and
// its 9:15 time of day must come back in purgeDate.
const QDateTime now(QDate(2026, 3, 10), QTime(9, 15));
// Both series are received on this day, long before the default date, so each is a candidate until
// the date box moves back to it.
const QDate longAgo(2022, 5, 2);
} // namespace

class TestPurgeInventoryDialog : public QObject
{
    Q_OBJECT

    // A used-up series with a printed empty group (both purged), a live series, and an
    // empty group shipped from it whose packing list was never printed (kept).
    struct Books
    {
        // Keys handed back by the fixture for the rows that fill writes.
        int usedUp, live, printedGroup, unprintedGroup;
    };
    // Writes every row first and only then calls openScreens, which closes the books writer and
    // opens the data module signed in over those rows.
    static Books fill(RepairScreenFixture& f)
    {
        BooksFixture& b = f.books;
        const int dealer = b.addDealer();
        Books books{};
        // A series counted 0 available whose only item, at status T, sits in a printed group: this
        // series and its group are what the purge removes.
        books.usedUp =
            b.addSeries(b.addTemplate(QStringLiteral("D"), QStringLiteral("PLATES 2022")), longAgo, 0);
        books.printedGroup = b.addGroup(books.usedUp, dealer, 0, true, longAgo);
        b.addItem(books.usedUp, QStringLiteral("T"), books.printedGroup);
        // A series counted 1 available, with one Available item to match, so it stays.
        books.live = b.addSeries(b.addTemplate(QStringLiteral("D"), QStringLiteral("DECALS 2022")), longAgo,
                                 1, QStringLiteral("B0001"));
        b.addItem(books.live, item_status::Available);
        // The false argument leaves the live series' group unprinted; it also holds 0 and its
        // series stays, so the purge keeps it.
        books.unprintedGroup = b.addGroup(books.live, dealer, 0, false, longAgo);
        f.openScreens();
        return books;
    }

private slots:
    void gridsListWhatThePurgeRemoves()
    {
        // The clock is fixed before the dialog exists, so the dialog's default date is taken from
        // `now`.
        ScopedFixedClock clock(now);
        RepairScreenFixture f;
        const Books books = fill(f);
        PurgeInventoryDialog dialog(f.ctx);
        dialog.show();
        // 2026-03-10 less 1095 days is 2023-03-11, because the three years back to 2023-03-10 span
        // 1096 days with 29 February 2024 among them.
        QCOMPARE(dialog.dateBox()->date(), now.date().addDays(-1095));
        QCOMPARE(dialog.purgeDate().time(), now.time());
        // Only the used-up series is listed; the live series, counted 1 available, is not.
        QCOMPARE(dialog.seriesGrid()->rowCount(), 1);
        QCOMPARE(dialog.seriesGrid()->item(0, 0)->text(), QStringLiteral("PLATES 2022"));
        // Column 3 shows the receiving date month first, without leading zeros.
        QCOMPARE(dialog.seriesGrid()->item(0, 3)->text(), QStringLiteral("5/2/2022"));
        QCOMPARE(dialog.groupsGrid()->rowCount(), 1);
        // The groups grid names the group by its dealer's name.
        QCOMPARE(dialog.groupsGrid()->item(0, 0)->text(), QStringLiteral("ACME MOTORS"));
        saveScreenshot(dialog, "purge_inventory");
        // Received on the day picked: nothing goes.
        dialog.dateBox()->setDate(longAgo);
        // The grids follow the date box at once: a date equal to the receiving date lists neither
        // row.
        QCOMPARE(dialog.seriesGrid()->rowCount() + dialog.groupsGrid()->rowCount(), 0);

        // One day later brings both rows back, and execute purges as of that date.
        dialog.dateBox()->setDate(longAgo.addDays(1));
        dialog.execute();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The prompter records each message as its kind, a colon and the text.
        QCOMPARE(f.prompter().last(), QStringLiteral("information: Inventory Purge Complete"));
        QCOMPARE(
            f.scalar(QStringLiteral("SELECT COUNT(*) FROM IvMaster WHERE MasterIdCode = ?"), {books.usedUp}),
            0);
        QCOMPARE(
            f.scalar(QStringLiteral("SELECT COUNT(*) FROM IvMaster WHERE MasterIdCode = ?"), {books.live}),
            1);
        // Only the live series' unprinted group remains, so the one-row query returns its key.
        QCOMPARE(f.scalar(QStringLiteral("SELECT GroupIdCode FROM IvGroups")), books.unprintedGroup);
        // After the purge the grids list again, and nothing is left to list.
        QCOMPARE(dialog.seriesGrid()->rowCount() + dialog.groupsGrid()->rowCount(), 0);
    }

    // "&Purge": Cancel changes nothing; OK recounts, keeps a safety copy, shows the screen and
    // opens the tables again.
    void purgeCommand_data()
    {
        // Whether the prompter answers the opening confirmation with OK.
        QTest::addColumn<bool>("begin");
        QTest::newRow("cancelled") << false;
        QTest::newRow("begun") << true;
    }
    void purgeCommand()
    {
        QFETCH(bool, begin);
        ScopedFixedClock clock(now);
        RepairScreenFixture f;
        const Books books = fill(f);
        // Counter wrongly 0: the recount before the screen keeps the series.
        f.books.base.dm->connection().exec(
            QStringLiteral("UPDATE IvMaster SET IvAvailable = 0 WHERE MasterIdCode = ?"), {books.live});
        // A stray temporary file: OK must clear it and Cancel must leave it.
        const QString leftOver = f.ctx.environment->temporaryFolder() + QStringLiteral("preview.tmp");
        // The temporary folder may not exist yet in a fresh home, so it is created before the file
        // is written.
        QDir().mkpath(f.ctx.environment->temporaryFolder());
        QFile(leftOver).open(QIODevice::WriteOnly);
        // The answer is set before the command runs, because the command asks before doing
        // anything; on Cancel the screen never shows.
        f.prompter().setNextAnswer(begin ? Prompter::Answer::Ok : Prompter::Answer::Cancel);
        bool shown = false;
        // Inside the callback the series table is closed while the screen is up, and the grid
        // lists only the used-up series because the recount has already set the live counter from
        // 0 back to 1.
        whenModal<PurgeInventoryDialog>([&](PurgeInventoryDialog* dialog) {
            shown = true;
            QCOMPARE(dialog->seriesGrid()->rowCount(), 1);
            QVERIFY(!f.ctx.dataModule->series().isOpen());
            dialog->execute();
        });
        runPurgeCommand(f.ctx, nullptr);
        QCOMPARE(shown, begin);
        // The stray file goes only when the purge was begun.
        QCOMPARE(QFile::exists(leftOver), !begin);
        // Begun, the command leaves one safety copy in the repair folder; cancelled, it leaves
        // none.
        QCOMPARE(QDir(f.books.repairFolder()).entryList(QDir::Files).size(), begin ? 1 : 0);
        // The series table is open again on both paths.
        QVERIFY(f.ctx.dataModule->series().isOpen());
        // The recount runs only after OK; Cancel leaves the wrong counter at 0.
        QCOMPARE(
            f.scalar(QStringLiteral("SELECT IvAvailable FROM IvMaster WHERE MasterIdCode = ?"), {books.live}),
            begin ? 1 : 0);
        // Begun: the used-up series is purged and the recounted live one kept, leaving 1 row.
        // Cancelled: both rows remain.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM IvMaster")), begin ? 1 : 2);
    }
};

// QTEST_MAIN supplies the application object that the dialog's widgets need.
QTEST_MAIN(TestPurgeInventoryDialog)
#include "tst_purge_inventory_dialog.moc"
