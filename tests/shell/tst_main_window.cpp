/*
 * Checks the shell's main window on top of the session fixture. It covers menus and status panels
 * signed in or out, sign-in and sign-out with the tables they open and close, and one document
 * window per kind. It also covers the automatic backup started by the clock or by closing, command
 * errors, help and shortcut keys, and the steps run on first activation and around table
 * maintenance. Session adds a main window whose user ID prompt returns a settable answer. The
 * fixture's recording tables, counting backup and scripted prompter log what the window did, and
 * the tests compare those logs.
 */
#include "shell/session_fixture.h"

#include "core/clock.h"
#include "core/command_registry.h"
#include "core/errors.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/screen_conventions.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusTipEvent>
#include <QtTest>

using namespace dv;
using dv::test::SessionFixture;

namespace {

// A main window whose sign-in dialog answers with a given user ID.
struct Session : SessionFixture
{
    explicit Session(const QString& answer = QStringLiteral("AB12"))
    {
        main = std::make_unique<MainWindow>(ctx);
        // The prompt reads userIdAnswer when called, not when set, so tests may change the answer
        // later; an empty answer acts as a cancelled sign-in.
        main->setUserIdPrompt([this] { return userIdAnswer; });
        userIdAnswer = answer;
    }
    // Delivers pending deferred deletes, so windows closed with deleteLater are gone before
    // isChildOpen or the window list is checked.
    void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString panelText(int index) const { return main->panel(index)->text(); }

    QString userIdAnswer;
    std::unique_ptr<MainWindow> main;
};

// Gives the three document kinds a placeholder window.
void registerPlaceholders(MainWindow& main)
{
    for (int kind :
         {MainWindow::VaultList, MainWindow::DealerInventoryList, MainWindow::DocumentTrackingList}) {
        // kind is captured by value, so each factory titles its window with its own kind.
        main.registerDocumentWindow(kind, [kind] {
            auto* window = new QWidget;
            window->setWindowTitle(QStringLiteral("Document %1").arg(kind));
            return window;
        });
    }
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menusFollowTheSignedInClerk_data();
    void menusFollowTheSignedInClerk();
    void signInStoresTheClerkAndOpensTheTables();
    void cancelledSignInChangesNothing();
    void tablesThatDoNotOpenCloseTheProgram_data();
    void tablesThatDoNotOpenCloseTheProgram();
    void documentWindowExistsOnce();
    void documentWindowFitsTheArea();
    void signOutClosesEveryDocumentWindow();
    void windowKeepingChangesKeepsTheSession();
    void clockStartsTheBackupInItsSecondOnly_data();
    void clockStartsTheBackupInItsSecondOnly();
    void clockStartsNoBackupWhileOneRuns();
    void closingRunsTheBackupUnlessTheClerkIsZeb_data();
    void closingRunsTheBackupUnlessTheClerkIsZeb();
    void failingBackupAtClosingStillSignsOut();
    void commandsWithoutScreenSayTheyAreNotAvailable();
    void failingCommandIsReportedAndTheWindowStays();
    void statusPanelShowsTheHintUnderTheMouse();
    void f1OpensTheTopicOfTheScreenInFront();
    void ctrlFFindsASerialFromAnyWindowWhileSignedIn_data();
    void ctrlFFindsASerialFromAnyWindowWhileSignedIn();
    void firstActivationSignsInThenSetsUpTheBackup_data();
    void firstActivationSignsInThenSetsUpTheBackup();
    void tableMaintenanceNeedsThePasswordAndSignsOutAroundTheRepair_data();
    void tableMaintenanceNeedsThePasswordAndSignsOutAroundTheRepair();
};

void TestMainWindow::menusFollowTheSignedInClerk_data()
{
    QTest::addColumn<QString>("clerk");
    QTest::newRow("signed out") << QString();
    QTest::newRow("clerk left from an earlier run") << QStringLiteral("MARY");
}

void TestMainWindow::menusFollowTheSignedInClerk()
{
    QFETCH(QString, clerk);
    SessionFixture fixture;
    fixture.setClerk(clerk);
    MainWindow main(fixture.ctx);
    // A clerk name left in the configuration counts as signed in, though no sign-in ran here.
    const bool signedIn = !clerk.isEmpty();

    const QList<QMenu*>& menus = main.menus();
    QCOMPARE(menus.size(), 6);
    QVERIFY(menus.first()->menuAction()->isEnabled());
    QVERIFY(menus.last()->menuAction()->isEnabled());
    // Menus one to four follow the session; the first and the last stay enabled either way.
    for (int i = 1; i < 5; ++i)
        QCOMPARE(menus.at(i)->menuAction()->isEnabled(), signedIn);
    QCOMPARE(main.action(Command::LogIn)->isEnabled(), !signedIn);
    QCOMPARE(main.action(Command::LogOut)->isEnabled(), signedIn);
    QCOMPARE(main.panel(0)->text(), clerk);
    QCOMPARE(main.panel(1)->text(), signedIn ? MainWindow::logOutText() : MainWindow::logInText());

    // The two items without a command stay disabled in both states.
    QStringList disabled;
    for (QMenu* menu : menus) {
        for (QAction* action : menu->actions()) {
            // Separators and submenu entries are skipped, so only command items are collected.
            if (!action->isSeparator() && !action->menu() && !action->isEnabled())
                disabled << action->text();
        }
    }
    const QStringList alwaysDisabled = {QStringLiteral("Vault &Order"), QStringLiteral("Change &Password")};
    const QStringList sessionItem = {signedIn ? QStringLiteral("&Log in") : QStringLiteral("Log &out")};
    // The session item that does not apply comes before the two always-disabled items, in menu
    // order.
    const QStringList expected = sessionItem + alwaysDisabled;
    QCOMPARE(disabled, expected);
    QCOMPARE(main.action(Command::LogIn)->shortcut(), QKeySequence(Qt::Key_F12));
    QCOMPARE(main.action(Command::LogIn)->statusTip(), QStringLiteral("Begin a new user session"));
}

void TestMainWindow::signInStoresTheClerkAndOpensTheTables()
{
    Session session;
    session.main->runCommand(Command::LogIn);

    QCOMPARE(session.clerk(), QStringLiteral("AB12"));
    // Sign-in opens the dealer tables before the inventory tables.
    QCOMPARE(session.tables.calls, QStringList({"OpenDealerTables", "OpenInventoryTables"}));
    QVERIFY(session.main->menus().at(1)->menuAction()->isEnabled());
    QCOMPARE(session.panelText(0), QStringLiteral("AB12"));
    QCOMPARE(session.panelText(1), MainWindow::logOutText());
    // "&Log in" is now disabled, so asking again changes nothing.
    session.userIdAnswer = QStringLiteral("OTHER");
    session.main->runCommand(Command::LogIn);
    QCOMPARE(session.clerk(), QStringLiteral("AB12"));
}

void TestMainWindow::cancelledSignInChangesNothing()
{
    // The empty answer cancels: no clerk, no table calls, and Log in stays available.
    Session session{QString()};
    session.main->runCommand(Command::LogIn);
    QCOMPARE(session.clerk(), QString());
    QVERIFY(session.tables.calls.isEmpty());
    QVERIFY(session.main->action(Command::LogIn)->isEnabled());
}

void TestMainWindow::tablesThatDoNotOpenCloseTheProgram_data()
{
    QTest::addColumn<bool>("dealersOpen");
    QTest::addColumn<QStringList>("opened");
    // A failing dealer open stops before the inventory tables are tried; when dealers open,
    // inventory is tried and fails.
    QTest::newRow("dealer tables") << false << QStringList{"OpenDealerTables"};
    QTest::newRow("inventory tables") << true << QStringList{"OpenDealerTables", "OpenInventoryTables"};
}

void TestMainWindow::tablesThatDoNotOpenCloseTheProgram()
{
    QFETCH(bool, dealersOpen);
    QFETCH(QStringList, opened);
    Session session;
    session.tables.dealersOpen = dealersOpen;
    session.tables.inventoryOpen = false;
    // The one backup run counted below therefore comes from the program closing, not from the
    // clock.
    session.backup.time = QTime(); // never due

    session.main->runCommand(Command::LogIn);

    QCOMPARE(session.prompter.shown, QStringList{"error: Error Opening Data Tables"});
    // Closing signed the clerk out again: the next start finds nobody signed in.
    const QStringList closed = {"CloseDealerTables", "CloseInventoryTables"};
    // Both close calls follow whatever was opened, so the next start finds the tables closed.
    QCOMPARE(session.tables.calls, opened + closed);
    QCOMPARE(session.clerk(), QString());
    QCOMPARE(session.backup.runs, 1);
}

void TestMainWindow::documentWindowExistsOnce()
{
    Session session;
    int made = 0;
    session.main->registerDocumentWindow(MainWindow::VaultList, [&made] {
        ++made;
        return new QWidget;
    });

    session.main->runCommand(Command::VaultInventory);
    QMdiSubWindow* first = session.main->mdiArea()->subWindowList().value(0);
    QVERIFY(first);
    // Running the command again must reuse and restore this minimized window rather than make a
    // second one.
    first->showMinimized();
    session.main->runCommand(Command::VaultInventory);

    QCOMPARE(made, 1);
    QCOMPARE(session.main->mdiArea()->subWindowList().size(), 1);
    QVERIFY(!first->isMinimized());
    QVERIFY(!first->isMaximized());

    first->close();
    session.deleteClosedWindows();
    // Once the closed window is deleted the kind counts as not open, so the next command calls the
    // factory again.
    QVERIFY(!session.main->isChildOpen(MainWindow::VaultList));
    session.main->runCommand(Command::VaultInventory);
    QCOMPARE(made, 2);
    QCOMPARE(session.main->mdiArea()->subWindowList().size(), 1);
}

void TestMainWindow::documentWindowFitsTheArea()
{
    Session session;
    session.main->resize(1024, 768);
    session.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(session.main.get()));
    session.main->registerDocumentWindow(MainWindow::VaultList, [] {
        auto* wide = new QWidget;
        wide->resize(1400, 900); // wider than the screen, as a grid of many columns would like
        return wide;
    });

    session.main->runCommand(Command::VaultInventory);
    QMdiSubWindow* window = session.main->mdiArea()->subWindowList().value(0);
    QVERIFY(window);
    // The sub-window must fit the area's viewport even though the widget asks for 1400 by 900
    // inside a 1024 by 768 main window.
    const QSize room = session.main->mdiArea()->viewport()->size();
    QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(window->width())
                            .arg(window->height())
                            .arg(room.width())
                            .arg(room.height())));
}

void TestMainWindow::signOutClosesEveryDocumentWindow()
{
    Session session;
    registerPlaceholders(*session.main);
    session.main->runCommand(Command::LogIn);
    for (Command command : {Command::VaultInventory, Command::DealerInventory, Command::DocumentTracking})
        session.main->runCommand(command);
    QCOMPARE(session.main->mdiArea()->subWindowList().size(), 3);
    // Clearing the calls leaves only what sign-out itself does.
    session.tables.calls.clear();

    session.main->runCommand(Command::LogOut);
    session.deleteClosedWindows();

    QVERIFY(session.main->mdiArea()->subWindowList().isEmpty());
    for (int kind :
         {MainWindow::VaultList, MainWindow::DealerInventoryList, MainWindow::DocumentTrackingList})
        QVERIFY(!session.main->isChildOpen(kind));
    QCOMPARE(session.clerk(), QString());
    QCOMPARE(session.panelText(1), QStringLiteral("Press F12 key to log in"));
    for (int i = 1; i < 5; ++i)
        QVERIFY(!session.main->menus().at(i)->menuAction()->isEnabled());
    QCOMPARE(session.tables.calls, QStringList({"CloseDealerTables", "CloseInventoryTables"}));
}

void TestMainWindow::windowKeepingChangesKeepsTheSession()
{
    Session session;
    session.main->registerDocumentWindow(MainWindow::DocumentTrackingList, [&session] {
        auto* window = new QWidget;
        auto* conventions = new ScreenConventions(window, session.prompter, ScreenConventions::Kind::Edit);
        // A modified Edit screen makes sign-out ask to save; the scripted Cancel answer abandons
        // the sign-out.
        conventions->setModified(true);
        return window;
    });
    session.main->runCommand(Command::LogIn);
    session.main->runCommand(Command::DocumentTracking);
    session.tables.calls.clear();
    session.prompter.setNextAnswer(Prompter::Answer::Cancel);

    session.main->runCommand(Command::LogOut);

    QCOMPARE(session.prompter.shown, QStringList{"confirm: Save changes ?"});
    QCOMPARE(session.clerk(), QStringLiteral("AB12"));
    QVERIFY(session.main->isChildOpen(MainWindow::DocumentTrackingList));
    // No tables close and the clerk stays, so a cancelled save keeps the whole session.
    QVERIFY(session.tables.calls.isEmpty());
}

void TestMainWindow::clockStartsTheBackupInItsSecondOnly_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("shown");
    // CountingBackup is due at 14:30:00; only times within that second start it, and panel 2 shows
    // the time in 12-hour form.
    QTest::newRow("a second early") << QTime(14, 29, 59) << 0 << "02:29:59 PM";
    QTest::newRow("the backup second") << QTime(14, 30, 0) << 1 << "02:30:00 PM";
    // 999 ms into the second still counts, as only the second of day is compared.
    QTest::newRow("late in that second") << QTime(14, 30, 0, 999) << 1 << "02:30:00 PM";
    QTest::newRow("a second late") << QTime(14, 30, 1) << 0 << "02:30:01 PM";
    // 02:30 in the morning shows the same digits but is not due.
    QTest::newRow("same time in the morning") << QTime(2, 30, 0) << 0 << "02:30:00 AM";
}

void TestMainWindow::clockStartsTheBackupInItsSecondOnly()
{
    QFETCH(QTime, now);
    QFETCH(int, runs);
    QFETCH(QString, shown);
    Session session;
    session.backup.runs = 0;
    // The fixed clock makes clockTick read the row's time; panel 3 shows that date in the locale's
    // short format.
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 3), now));

    session.main->clockTick();

    QCOMPARE(session.backup.runs, runs);
    QCOMPARE(session.panelText(2), shown);
    QCOMPARE(session.panelText(3), QLocale().toString(QDate(2026, 3, 3), QLocale::ShortFormat));
    // After a run the running flag is clear again.
    QVERIFY(!session.main->backupRunning());
}

void TestMainWindow::clockStartsNoBackupWhileOneRuns()
{
    Session session;
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 3), QTime(14, 30, 0)));
    // The backup lets the clock tick while it runs, in the same second.
    session.backup.during = [&session] {
        // Inside the run the flag is set, and this nested tick in the due second must not start a
        // second run.
        QVERIFY(session.main->backupRunning());
        session.main->clockTick();
    };
    session.main->clockTick();
    QCOMPARE(session.backup.runs, 1);

    // A manual backup running in that second keeps the automatic one away too.
    session.main->runBackup([&session] { session.main->clockTick(); });
    // The callback ticked the clock from inside the manual backup; runs staying at 1 shows no
    // automatic backup started there.
    QCOMPARE(session.backup.runs, 1);
}

void TestMainWindow::closingRunsTheBackupUnlessTheClerkIsZeb_data()
{
    QTest::addColumn<QString>("clerk");
    QTest::addColumn<int>("runs");
    QTest::newRow("ZEB") << "ZEB" << 0;
    QTest::newRow("another clerk") << "MARY" << 1;
    QTest::newRow("nobody") << QString() << 1;
}

void TestMainWindow::closingRunsTheBackupUnlessTheClerkIsZeb()
{
    QFETCH(QString, clerk);
    QFETCH(int, runs);
    Session session(clerk);
    // Only a named clerk signs in; the "nobody" row closes with no session.
    if (!clerk.isEmpty())
        session.main->runCommand(Command::LogIn);
    // The clock can't make the backup due, so any run counted comes from closing.
    session.backup.time = QTime();
    // Checked inside the run: the clerk is still signed in while the closing backup runs and is
    // signed out only afterwards.
    session.backup.during = [&session, clerk] { QCOMPARE(session.clerk(), clerk); };

    QVERIFY(session.main->close());

    QCOMPARE(session.backup.runs, runs);
    QCOMPARE(session.clerk(), QString());
}

void TestMainWindow::failingBackupAtClosingStillSignsOut()
{
    Session session;
    session.main->runCommand(Command::LogIn);
    session.backup.time = QTime();
    // The exception is reported as one error box starting with the quoted message, and closing
    // still signs out, closes the tables and clears the running flag.
    session.backup.during = [] { throw Error(QStringLiteral("Disk full")); };

    QVERIFY(session.main->close());

    QCOMPARE(session.prompter.shown.size(), 1);
    QVERIFY(session.prompter.shown.first().startsWith(QStringLiteral("error: \"Disk full\"")));
    QCOMPARE(session.clerk(), QString());
    QVERIFY(session.tables.calls.endsWith(QStringLiteral("CloseInventoryTables")));
    QVERIFY(!session.main->backupRunning());
}

void TestMainWindow::commandsWithoutScreenSayTheyAreNotAvailable()
{
    Session session;
    session.main->runCommand(Command::Dealers);
    session.main->runCommand(Command::VaultInventory);
    session.main->runCommand(Command::TableMaintenance);
    // With no handler and no registered screen, each of the three commands shows the same
    // information box.
    const QString box = QStringLiteral("information: ") + CommandRegistry::notAvailableText();
    QCOMPARE(session.prompter.shown, QStringList({box, box, box}));

    int ran = 0;
    // Once a handler is set, the command runs it instead of showing the box.
    session.main->commands().setHandler(Command::Dealers, [&ran] { ++ran; });
    session.main->runCommand(Command::Dealers);
    QCOMPARE(ran, 1);
}

void TestMainWindow::failingCommandIsReportedAndTheWindowStays()
{
    Session session;
    session.main->commands().setHandler(Command::Purge, [] { throw Error(QStringLiteral("Key violation")); });
    session.main->runCommand(Command::Purge);
    QCOMPARE(session.prompter.shown.size(), 1);
    // The box starts with the quoted message and a carriage return; the error log's last line ends
    // with the same quoted message.
    QVERIFY(session.prompter.shown.first().startsWith(QStringLiteral("error: \"Key violation\"\r")));
    QVERIFY(session.errorLogText().trimmed().endsWith(QStringLiteral("\"Key violation\"")));
}

void TestMainWindow::statusPanelShowsTheHintUnderTheMouse()
{
    Session session;
    QStatusTipEvent hint(QStringLiteral("View current vault inventory"));
    QCoreApplication::sendEvent(session.main.get(), &hint);
    QCOMPARE(session.panelText(1), QStringLiteral("View current vault inventory"));
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(session.main.get(), &none);
    // An empty hint brings back the sign-in text, as nobody is signed in.
    QCOMPARE(session.panelText(1), MainWindow::logInText());
}

void TestMainWindow::ctrlFFindsASerialFromAnyWindowWhileSignedIn_data()
{
    QTest::addColumn<QString>("clerk");
    QTest::addColumn<int>("runs");
    QTest::newRow("signed in") << QStringLiteral("MARY") << 1;
    QTest::newRow("signed out") << QString() << 0;
}

// The key works from a field of a document window as from the main window itself,
// and only while a clerk is signed in (the inventory menu is off otherwise).
void TestMainWindow::ctrlFFindsASerialFromAnyWindowWhileSignedIn()
{
    QFETCH(QString, clerk);
    QFETCH(int, runs);
    // setMenuItems then enables the menus from the stored clerk, without a sign-in and without
    // opening any tables.
    Session session(QString{});
    session.setClerk(clerk);
    session.main->setMenuItems();
    int ran = 0;
    session.main->commands().setHandler(Command::FindSerial, [&ran] { ++ran; });
    QLineEdit* field = nullptr;
    session.main->registerDocumentWindow(MainWindow::VaultList, [&field] {
        auto* window = new QWidget;
        field = new QLineEdit(window);
        return window;
    });
    session.main->show();
    QVERIFY(QTest::qWaitForWindowActive(session.main.get()));
    session.main->openChildWindow(MainWindow::VaultList);
    field->setFocus();
    // The key goes to a field inside a document window, so the shortcut must reach the main
    // window's action from there.
    QTest::keyClick(field, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(ran, runs);
    QCOMPARE(session.main->action(Command::FindSerial)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
}

void TestMainWindow::f1OpensTheTopicOfTheScreenInFront()
{
    Session session{QString()};
    QLineEdit* field = nullptr;
    session.main->registerDocumentWindow(MainWindow::VaultList, [&session, &field] {
        auto* window = new QWidget;
        field = new QLineEdit(window);
        auto* conventions = new ScreenConventions(window, session.prompter, ScreenConventions::Kind::List);
        // With this screen in front, F1 is expected to open 1220.html instead of the contents
        // page.
        conventions->setHelpTopic(1220);
        return window;
    });
    session.main->show();
    QVERIFY(QTest::qWaitForWindowActive(session.main.get()));
    QWindow* window = session.main->windowHandle();

    // Nothing in front: F1 is "&Contents".
    QTest::keyClick(window, Qt::Key_F1);
    QCOMPARE(helpWindow()->currentPage().fileName(), QStringLiteral("contents.html"));

    session.main->openChildWindow(MainWindow::VaultList);
    field->setFocus();
    QTest::keyClick(window, Qt::Key_F1);
    QCOMPARE(helpWindow()->currentPage().fileName(), QStringLiteral("1220.html"));
    // The help window is closed before the test ends.
    helpWindow()->close();
}

void TestMainWindow::firstActivationSignsInThenSetsUpTheBackup_data()
{
    QTest::addColumn<QString>("clerkLeft");
    QTest::addColumn<bool>("backupSetUp");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("first start") << QString() << false << QStringList{"sign-in dialog", "backup set-up"};
    QTest::newRow("backup set up") << QString() << true << QStringList{"sign-in dialog"};
    // A clerk left in the configuration skips the sign-in dialog; the backup set-up step runs only
    // when setUp is false.
    QTest::newRow("clerk left signed in") << "MARY" << false << QStringList{"backup set-up"};
}

void TestMainWindow::firstActivationSignsInThenSetsUpTheBackup()
{
    QFETCH(QString, clerkLeft);
    QFETCH(bool, backupSetUp);
    QFETCH(QStringList, steps);
    Session session;
    // setMenuItems applies the stored clerk before the window is first shown.
    session.setClerk(clerkLeft);
    session.main->setMenuItems();
    session.backup.setUp = backupSetUp;
    QStringList done;
    session.main->setUserIdPrompt([&done] {
        done << QStringLiteral("sign-in dialog");
        return QStringLiteral("AB12");
    });
    session.main->commands().setHandler(Command::SetupAutomaticBackup,
                                        [&done] { done << QStringLiteral("backup set-up"); });

    session.main->show();
    QVERIFY(QTest::qWaitForWindowActive(session.main.get()));
    // QTRY_COMPARE waits, because the steps run after activation rather than inside show.
    QTRY_COMPARE(done, steps);
    // Either way the session's tables are open: a clerk left signed in by a run
    // that ended without signing out keeps the session, tables and all.
    QCOMPARE(session.tables.calls, QStringList({"OpenDealerTables", "OpenInventoryTables"}));
    // Later activations run nothing again.
    session.main->activateWindow();
    // The short wait gives the second activation time to run anything before done is checked
    // again.
    QTest::qWait(50);
    QCOMPARE(done, steps);
}

void TestMainWindow::tableMaintenanceNeedsThePasswordAndSignsOutAroundTheRepair_data()
{
    QTest::addColumn<bool>("passwordRight");
    QTest::addColumn<QStringList>("steps");
    // With the right password the clerk is signed out before the repair, so it sees nobody, and
    // the user ID prompt signs in again afterwards.
    QTest::newRow("right password") << true << QStringList{"password", "repair by nobody", "sign-in dialog"};
    // A refused password runs no repair and keeps the session.
    QTest::newRow("cancelled") << false << QStringList{"password"};
}

void TestMainWindow::tableMaintenanceNeedsThePasswordAndSignsOutAroundTheRepair()
{
    QFETCH(bool, passwordRight);
    QFETCH(QStringList, steps);
    Session session;
    session.main->runCommand(Command::LogIn);
    QStringList done;
    session.main->setPasswordPrompt([&done, passwordRight] {
        done << QStringLiteral("password");
        return passwordRight;
    });
    session.main->setUserIdPrompt([&done] {
        done << QStringLiteral("sign-in dialog");
        return QStringLiteral("AB12");
    });
    session.main->commands().setHandler(Command::TableMaintenance, [&done, &session] {
        done << QStringLiteral("repair by ") +
                    (session.clerk().isEmpty() ? QStringLiteral("nobody") : session.clerk());
    });

    session.main->runCommand(Command::TableMaintenance);

    QCOMPARE(done, steps);
    // Either way the clerk ends as AB12: kept when cancelled, or signed in again after the repair.
    QCOMPARE(session.clerk(), QStringLiteral("AB12"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
