/*
 * Tests the table repair screen. Over a database file, the screen picks a table, verifies it,
 * shows the problems it found and rebuilds it. Over a server agency it offers the server's own
 * checks instead. The consistency check and the repair it offers are tested as well. Each test
 * writes one series of three Available items through fill, may damage them with one SQL statement,
 * then opens the data module so the screen sees the damage. The prompter is scripted before each
 * action, and its recorded "kind: text" messages are what the tests compare.
 */
#include "repair/screens/repair_progress_window.h"
#include "repair/screens/table_repair_dialog.h"
#include "repair_screen_fixture.h"
#include "support/screenshots.h"
#include "support/when_modal.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestTableRepairDialog : public QObject
{
    Q_OBJECT

    // Three items, then `damage` written around the program.
    static void fill(RepairScreenFixture& f, const QString& damage)
    {
        // A counter of 3 matches the three Available items, so undamaged books balance.
        const int series = f.books.addSeries(f.books.addTemplate(QStringLiteral("D")), QDate(2020, 1, 1), 3);
        for (int i = 0; i < 3; ++i)
            f.books.addItem(series, item_status::Available);
        // An empty statement means no damage.
        if (!damage.isEmpty())
            f.books.db->exec(damage);
        f.openScreens();
    }

    // The table repairs work on a database file; a server agency has the server's checks.
    static bool onServer() { return TestServerDatabase::wanted(); }

private slots:
    // init runs before each test function and skips it whenever a server database is wanted.
    void init()
    {
        if (TestServerDatabase::wanted())
            QSKIP("table files are rebuilt in a database file; the server keeps its tables itself");
    }

    void soundTableTestsOk()
    {
        if (onServer())
            QSKIP("the table repairs are those of a database file");
        RepairScreenFixture f;
        fill(f, {});
        TableRepairDialog dialog(f.ctx);
        dialog.show();
        // Both buttons start disabled, with no table picked yet.
        QVERIFY(!dialog.verifyButton()->isEnabled());
        QVERIFY(!dialog.rebuildTableButton()->isEnabled());
        // Picking IvDetail shows its record count: the three items written by fill.
        dialog.tableBox()->setCurrentText(QStringLiteral("IvDetail"));
        QCOMPARE(dialog.recordsLabel()->text(), QStringLiteral("3"));
        QVERIFY(dialog.verifyButton()->isEnabled());
        saveScreenshot(dialog, "table_repair_utility");
        // A sound table gets the O.K. message, and the rebuild stays disabled.
        dialog.verifyButton()->click();
        QCOMPARE(f.prompter().last(), QStringLiteral("information: The table's header and data test O.K."));
        QVERIFY(!dialog.rebuildTableButton()->isEnabled());
        // The dialog keeps the progress window of its last run; a verify takes every one of these
        // five stages to 100.
        RepairProgressWindow* progress = dialog.progressWindow();
        QCOMPARE(progress->windowTitle(), QStringLiteral("TUtility Verify"));
        for (RepairStage stage : {RepairStage::Header, RepairStage::Index, RepairStage::Data,
                                  RepairStage::SecondaryIndex, RepairStage::Integrity})
            QCOMPARE(progress->bar(stage)->value(), 100);
        // The window is shown only so that it can be captured.
        progress->show();
        saveScreenshot(*progress, "tutility_verify");
    }

    // Damaged rows: the problems are shown, the rebuild keeps the good rows and says where the
    // others went.
    void damagedTableIsShownAndRebuilt()
    {
        if (onServer())
            QSKIP("the table repairs are those of a database file");
        RepairScreenFixture f;
        // Item 2 gets a serial too long for its field: one bad row out of three.
        fill(f, QStringLiteral("UPDATE IvDetail SET IvSerial = 'WAYTOOLONGSERIAL' WHERE DetailIdCode = 2"));
        TableRepairDialog dialog(f.ctx);
        dialog.show();
        dialog.tableBox()->setCurrentText(QStringLiteral("IvDetail"));
        // Yes answers the question whether to view the problems, so the problems window opens
        // modally.
        f.prompter().setNextAnswer(Prompter::Answer::Yes);
        QStringList problems;
        // Each problem is read from the window's grid as column 0 and column 2 joined by a space;
        // reject then closes the window so that the verify can return.
        whenModal<QDialog>([&](QDialog* window) {
            auto* grid = window->findChild<QTableWidget*>();
            for (int row = 0; row < grid->rowCount(); ++row)
                problems.append(grid->item(row, 0)->text() + QLatin1Char(' ') + grid->item(row, 2)->text());
            window->resize(640, 200);
            saveScreenshot(*window, "daignosed_table_errors");
            window->reject();
        });
        dialog.verifyButton()->click();
        // shown.value(0) is the first message recorded: the confirmation asked after the verify.
        QCOMPARE(
            f.prompter().shown.value(0),
            QStringLiteral(
                "confirm: The table is corrupt and must be repaired! \rDo you want to view the problems?"));
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.first().startsWith(QStringLiteral("2 1 rows hold a text longer")));
        // The rebuild is enabled only once a verify has found damage.
        QVERIFY(dialog.rebuildTableButton()->isEnabled());

        // The rebuild keeps the two good rows, names the file that holds the one left out, and the
        // record count drops from 3 to 2.
        dialog.rebuildTableButton()->click();
        QVERIFY(f.prompter().last().startsWith(QStringLiteral(
            "information: The table was successfully rebuilt!\r2 rows kept; 1 rows left out are in ")));
        QCOMPARE(dialog.progressWindow()->windowTitle(), QStringLiteral("TUtility Rebuild"));
        QCOMPARE(dialog.progressWindow()->bar(RepairStage::Pack)->value(), 100);
        QCOMPARE(dialog.recordsLabel()->text(), QStringLiteral("2"));
        dialog.progressWindow()->show();
        saveScreenshot(*dialog.progressWindow(), "tutility_rebuild");
    }

    // "Verify data consistency" offers the repair only for what it can mend, and repairs only
    // on Yes.
    void repairIsOfferedForWhatCanBeMended_data()
    {
        // Columns: the damage statement; whether a repair is offered; the answer given; and the
        // series counter expected afterwards.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("seriesCount");
        // Every series counter is set to 7 against 3 Available items, which a recount can mend.
        const QString count = QStringLiteral("UPDATE IvMaster SET IvAvailable = 7");
        QTest::newRow("repaired") << count << true << true << 3;
        QTest::newRow("declined") << count << true << false << 7;
        // Two agency rows are a finding only the supervisor can settle, so the check only informs,
        // and the untouched counter stays 3.
        QTest::newRow("for the supervisor")
            << QStringLiteral("INSERT INTO DVAgency (Name) VALUES ('NORTH'), ('SOUTH')") << false << true
            << 3;
    }
    void repairIsOfferedForWhatCanBeMended()
    {
        QFETCH(QString, damage);
        QFETCH(bool, offered);
        QFETCH(bool, yes);
        QFETCH(int, seriesCount);
        RepairScreenFixture f;
        fill(f, damage);
        TableRepairDialog dialog(f.ctx);
        // The answer is consumed only when the check asks for a confirmation.
        f.prompter().setNextAnswer(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        dialog.checkConsistency();
        const QString finding =
            QStringLiteral("IvMaster:\r  series 1 says 7 available, but 3 of its items are "
                           "Available.");
        // When a repair is offered, the message is a confirmation that holds the finding, what the
        // repair may change and the question. Otherwise it is an information message that starts
        // with the agency finding.
        if (offered)
            QCOMPARE(
                f.prompter().shown.value(0),
                QStringLiteral("confirm: ") + finding +
                    QStringLiteral("\r\rThe repair can take Available items out of their groups, recount "
                                   "groups and series, and remove history of items that no longer exist; "
                                   "every change is logged.\rRepair now?"));
        else
            QVERIFY(f.prompter().shown.value(0).startsWith(QStringLiteral("information: DVAgency:\r")));
        // After Yes, the repair reports its single recount and that the books now balance.
        if (yes && offered)
            QVERIFY2(f.prompter().last().startsWith(QStringLiteral(
                         "information: The repair made 1 changes:\r  series 1 recounted: 7 available before, "
                         "3 now.\rThe books balance: every check holds.\r\rThe changes are logged in ")),
                     qPrintable(f.prompter().last()));
        // A repair that was offered and accepted leaves two messages, the confirmation and the
        // outcome; every other case leaves one.
        QCOMPARE(f.prompter().shown.size(), offered && yes ? 2 : 1);
        // Repaired: 3. Declined: 7. Agency damage: 3, since the counter was never changed.
        QCOMPARE(f.scalar(QStringLiteral("SELECT IvAvailable FROM IvMaster")), seriesCount);
    }

    // A server agency: the server's own checks and the consistency check instead of the
    // table repairs, each on the server's database.
    void serverAgencyOffersTheServerChecks()
    {
        if (!onServer())
            QSKIP("needs a PostgreSQL server: DV_TEST_PGSQL names none");
        RepairScreenFixture f;
        // No rows are written; the server checks need only an open data module.
        f.openScreens();
        TableRepairDialog dialog(f.ctx);
        dialog.show();
        // The file-based table controls are hidden on a server agency.
        QVERIFY(!dialog.tableBox()->isVisible());
        QVERIFY(!dialog.verifyButton()->isVisible());
        QVERIFY(dialog.serverIntegrityButton()->isVisible());
        saveScreenshot(dialog, "table_repair_utility_server");
        // Three actions in order, each leaving one information message; the lambda returns every
        // message recorded after all three.
        const QStringList said = [&] {
            dialog.serverIntegrityButton()->click();
            dialog.vacuumButton()->click();
            dialog.checkConsistency();
            return f.prompter().shown;
        }();
        QCOMPARE(said, QStringList(
                           {QStringLiteral("information: The server's integrity check found nothing wrong."),
                            QStringLiteral("information: The server has given deleted rows' space back "
                                           "and refreshed its statistics."),
                            QStringLiteral("information: The books balance: every check holds.")}));
    }
};

// QTEST_MAIN supplies the application object that the dialog's widgets need.
QTEST_MAIN(TestTableRepairDialog)
#include "tst_table_repair_dialog.moc"
