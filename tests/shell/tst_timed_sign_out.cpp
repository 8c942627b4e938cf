#include "shell/session_fixture.h"

#include "core/clock.h"
#include "shell/main_window.h"
#include "shell/pending_sign_out.h"
#include "shell/screen_conventions.h"

#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace dv;
using dv::test::SessionFixture;

// The timed backup under the clerk's screens, and closing the program with unsaved
// changes: nobody is asked anything by the clock, no screen is left working on
// closed tables, and Cancel on closing keeps everything.
class TestTimedSignOut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backupTimeUnderModalScreens_data();
    void backupTimeUnderModalScreens();
    void backupTimeWaitsForDocumentWindowEdits();
    void exitCancelledKeepsTheSession_data();
    void exitCancelledKeepsTheSession();
};

namespace {

const QDate kDay(2026, 3, 3);

// A modal screen with the screen conventions and a status line; `edits` sets its
// modified flag as if the clerk had typed.
struct Screen
{
    Screen(QWidget* parent, const QString& title, Prompter& prompter, bool edits) : dialog(parent)
    {
        dialog.setWindowTitle(title);
        status = new QLabel(&dialog);
        conventions = new ScreenConventions(&dialog, prompter, ScreenConventions::Kind::Edit);
        conventions->setStatusLine(status);
        conventions->setStatusText(QStringLiteral("Ready"));
        conventions->setModified(edits);
    }

    QDialog dialog;
    QLabel* status;
    ScreenConventions* conventions;
};

// A signed-in clerk "AB12"; the backup is due at 14:30 and the clock stands at 14:29.
struct Session : SessionFixture
{
    Session() : clock(QDateTime(kDay, QTime(14, 29)))
    {
        main = std::make_unique<MainWindow>(ctx);
        main->setUserIdPrompt([] { return QStringLiteral("AB12"); });
        main->runCommand(Command::LogIn);
        tables.calls.clear();
    }
    void tick(const QTime& at)
    {
        clock.clock().set(QDateTime(kDay, at));
        main->clockTick();
    }
    // Runs `step` once the current modal screen's loop is running.
    static void inLoop(QObject* screen, int delay, std::function<void()> step)
    {
        QTimer::singleShot(delay, screen, std::move(step));
    }

    ScopedFixedClock clock;
    std::unique_ptr<MainWindow> main;
};

// What the clerk and the test saw inside the screen on top.
struct Seen
{
    int backups = -1;
    QStringList prompts;
    QString clerk;
    QString status;
    bool stillOpen = false;
    bool leftOpen = false; // the safety net had to close it
};

} // namespace

void TestTimedSignOut::backupTimeUnderModalScreens_data()
{
    QTest::addColumn<bool>("nested"); // Dealers with Dealer Edit above it; else Title Inventory alone
    QTest::addColumn<bool>("edits");
    QTest::newRow("Dealer Edit, nothing typed") << true << false;
    QTest::newRow("Dealer Edit with unsaved edits") << true << true;
    QTest::newRow("Title Inventory") << false << false;
}

void TestTimedSignOut::backupTimeUnderModalScreens()
{
    QFETCH(bool, nested);
    QFETCH(bool, edits);
    Session session;
    Seen seen;
    session.main->commands().setHandler(Command::Dealers, [&] {
        Screen lower(session.main.get(),
                     nested ? QStringLiteral("Dealers") : QStringLiteral("Title Inventory"), session.prompter,
                     false);
        const auto topScreen = [&](Screen& top) {
            Session::inLoop(&top.dialog, 0, [&] {
                session.tick(QTime(14, 30));
                seen.backups = session.backup.runs;
                seen.prompts = session.prompter.shown;
            });
            if (edits) {
                Session::inLoop(&top.dialog, 100, [&] {
                    // Waiting: another tick neither asks nor closes.
                    session.tick(QTime(14, 30, 1));
                    seen.clerk = session.clerk();
                    seen.status = top.status->text();
                    seen.stillOpen = top.dialog.isVisible();
                    // The clerk saves and closes the screen.
                    top.conventions->setModified(false);
                    top.dialog.close();
                });
            }
            Session::inLoop(&top.dialog, 3000, [&] {
                seen.leftOpen = true;
                top.dialog.reject();
            });
            top.dialog.exec();
            session.tables.calls << top.dialog.windowTitle() + QStringLiteral(" closed");
        };
        if (nested) {
            Session::inLoop(&lower.dialog, 0, [&] {
                Screen edit(&lower.dialog, QStringLiteral("Dealer Edit"), session.prompter, edits);
                topScreen(edit);
            });
            Session::inLoop(&lower.dialog, 5000, [&] { lower.dialog.reject(); });
            lower.dialog.exec();
            session.tables.calls << QStringLiteral("Dealers closed");
        } else {
            topScreen(lower);
        }
    });

    session.main->runCommand(Command::Dealers);

    // The backup ran at its time under the open screens, and nobody was asked.
    QCOMPARE(seen.backups, 1);
    QCOMPARE(seen.prompts, QStringList());
    QVERIFY(!seen.leftOpen);
    if (edits) {
        QVERIFY(seen.stillOpen);
        QCOMPARE(seen.clerk, QStringLiteral("AB12"));
        QCOMPARE(seen.status, PendingSignOut::noticeText());
    }
    // The tables close only after every screen has closed, from the top down.
    QTRY_COMPARE(session.clerk(), QString());
    const QStringList closed =
        nested ? QStringList{"Dealer Edit closed", "Dealers closed"} : QStringList{"Title Inventory closed"};
    const QStringList tablesClosed{"CloseDealerTables", "CloseInventoryTables"};
    QCOMPARE(session.tables.calls, closed + tablesClosed);
    QVERIFY(!session.main->action(Command::LogOut)->isEnabled());
    QCOMPARE(session.prompter.shown, QStringList());
    QVERIFY(!session.main->signOutDue());
}

void TestTimedSignOut::backupTimeWaitsForDocumentWindowEdits()
{
    Session session;
    ScreenConventions* notes = nullptr;
    QLabel* status = nullptr;
    session.main->registerDocumentWindow(MainWindow::DocumentTrackingList, [&] {
        auto* window = new QWidget;
        status = new QLabel(window);
        notes = new ScreenConventions(window, session.prompter, ScreenConventions::Kind::Edit);
        notes->setStatusLine(status);
        notes->setModified(true);
        return window;
    });
    session.main->runCommand(Command::DocumentTracking);

    session.tick(QTime(14, 30));
    session.tick(QTime(14, 30, 1));
    QCoreApplication::processEvents();

    QCOMPARE(session.backup.runs, 1);
    QCOMPARE(session.prompter.shown, QStringList());
    QCOMPARE(session.clerk(), QStringLiteral("AB12"));
    QVERIFY(session.main->isChildOpen(MainWindow::DocumentTrackingList));
    QCOMPARE(status->text(), PendingSignOut::noticeText());
    QVERIFY(session.tables.calls.isEmpty());

    // The clerk saves the notes and closes the window: the sign-out follows.
    notes->setModified(false);
    session.main->mdiArea()->subWindowList().constFirst()->close();
    QTRY_COMPARE(session.clerk(), QString());
    QCOMPARE(session.tables.calls, QStringList({"CloseDealerTables", "CloseInventoryTables"}));
    QCOMPARE(session.prompter.shown, QStringList());
}

void TestTimedSignOut::exitCancelledKeepsTheSession_data()
{
    QTest::addColumn<Prompter::Answer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Cancel") << Prompter::Answer::Cancel << false;
    QTest::newRow("No") << Prompter::Answer::No << true;
}

void TestTimedSignOut::exitCancelledKeepsTheSession()
{
    QFETCH(Prompter::Answer, answer);
    QFETCH(bool, closes);
    Session session;
    ScreenConventions* notes = nullptr;
    session.main->registerDocumentWindow(MainWindow::DocumentTrackingList, [&] {
        auto* window = new QWidget;
        notes = new ScreenConventions(window, session.prompter, ScreenConventions::Kind::Edit);
        notes->setModified(true);
        return window;
    });
    session.main->runCommand(Command::DocumentTracking);
    session.backup.time = QTime();
    session.prompter.setNextAnswer(answer);

    session.main->runCommand(Command::Exit);

    // Asked once; Cancel keeps the program open, the notes unsaved, the clerk signed in.
    QCOMPARE(session.prompter.shown, QStringList{"confirm: Save changes ?"});
    QCOMPARE(session.backup.runs, closes ? 1 : 0);
    QCOMPARE(session.clerk(), closes ? QString() : QStringLiteral("AB12"));
    QCOMPARE(session.main->isChildOpen(MainWindow::DocumentTrackingList), !closes);
    if (!closes) {
        QVERIFY(notes->isModified());
        QVERIFY(session.tables.calls.isEmpty());
    }
}

QTEST_MAIN(TestTimedSignOut)
#include "tst_timed_sign_out.moc"
