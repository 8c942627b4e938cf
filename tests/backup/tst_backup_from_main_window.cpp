/*
 * Drives the backup and restore commands through a real MainWindow built on SessionFixture, with
 * an agency database, an activity log, a backup schedule and a fixed clock. BackupSession
 * assembles these in order: the data folder and schema, the log attached to the context, the
 * backup settings, the window, then the schedule whose run function calls backUpAutomatically on
 * that window; it then signs in JLEE and clears the recorded table calls. Tests check who is
 * signed in, which archives exist in Auto/, what the Restore.Log history holds and what the
 * prompter showed.
 */
#include "shell/session_fixture.h"

#include "backup/backup_schedule.h"
#include "backup/screens/backup_commands.h"
#include "core/access_code.h"
#include "core/activity_logs.h"
#include "core/app_environment.h"
#include "core/clock.h"
#include "core/config_keys.h"
#include "core/ini_file.h"
#include "database/agency_database.h"
#include "database/db_connection.h"
#include "database/sql_dialect.h"
#include "shell/main_window.h"
#include "shell/password_dialog.h"
#include "shell/screen_conventions.h"
#include "support/when_modal.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace dv;

// The backup and the restore as the main window runs them: from the menu, by the
// clock, on closing, with the real archive, schedule and history log.
class TestBackupFromMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuBackupKeepsTheClerk_data();
    void menuBackupKeepsTheClerk();
    void timedBackupWaitsForUnsavedChanges_data();
    void timedBackupWaitsForUnsavedChanges();
    void closingBacksUpUnlessTheClerkIsZeb_data();
    void closingBacksUpUnlessTheClerkIsZeb();
    void restoreAsksTheSupervisorPassword_data();
    void restoreAsksTheSupervisorPassword();
};

namespace {

const QDate kDay(2026, 3, 3);

// A signed-in clerk "JLEE" with a small agency database, the automatic backup set
// for 14:30 into Auto/, and the clock standing at `now`.
struct BackupSession : test::SessionFixture
{
    // The schedule is built after main because its run function dereferences main; tables.calls is
    // cleared last so tests see only the calls their own commands cause.
    explicit BackupSession(const QTime& now) : clock(QDateTime(kDay, now))
    {
        QDir().mkpath(ctx.environment->dataFolder());
        DbConnection agency = database();
        createAgencySchema(agency); // a restore takes only an agency's database
        agency.exec(QStringLiteral("CREATE TABLE stock (serial TEXT)"));
        logs = std::make_unique<ActivityLogs>(ctx.environment->logsFolder(), prompter);
        // The context keeps a plain pointer; the object is owned by logs and lives as long as the
        // session.
        ctx.activityLog = logs.get();
        config_keys::setBackupFolder(*ctx.config, autoFolder());
        config_keys::setBackupTime(*ctx.config, QDateTime(kDay, QTime(14, 30)));
        main = std::make_unique<MainWindow>(ctx);
        schedule =
            std::make_unique<BackupSchedule>(*ctx.config, [this] { return backUpAutomatically(ctx, *main); });
        ctx.autoBackup = schedule.get();
        // Sign-in asks this prompt for a user id, which always answers JLEE.
        main->setUserIdPrompt([] { return QStringLiteral("JLEE"); });
        main->runCommand(Command::LogIn);
        tables.calls.clear();
    }

    DbConnection database() const
    {
        return DbConnection(ctx.environment->dataFolder() + QStringLiteral("AgencyDB.db"),
                            makeSqliteDialect());
    }
    int stockRows() const
    {
        QSqlQuery query = database().exec(QStringLiteral("SELECT count(*) FROM stock"));
        // Gives -1 when the query yields no row, so a missing table differs from an empty one.
        return query.next() ? query.value(0).toInt() : -1;
    }
    QString autoFolder() const { return home.path() + QStringLiteral("Auto/"); }
    QStringList autoArchives() const { return QDir(autoFolder()).entryList(QDir::Files); }
    QString historyLog() const
    {
        QFile file(ctx.environment->logsFolder() + QStringLiteral("Restore.Log"));
        // Empty while the log file does not exist yet.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Opens a document window with unsaved changes; returns its conventions.
    ScreenConventions* openWindowWithChanges()
    {
        // Captured by reference and set when the window calls the factory during the command; it
        // stays null if nothing is opened.
        ScreenConventions* changes = nullptr;
        main->registerDocumentWindow(MainWindow::DocumentTrackingList, [this, &changes] {
            auto* window = new QWidget;
            changes = new ScreenConventions(window, prompter, ScreenConventions::Kind::Edit);
            changes->setModified(true);
            return window;
        });
        main->runCommand(Command::DocumentTracking);
        return changes;
    }
    void tick(const QTime& at)
    {
        // Moves the fixed clock, then lets the window react as it does on each tick.
        clock.clock().set(QDateTime(kDay, at));
        main->clockTick();
    }

    // Members are destroyed in reverse order: the schedule goes before the window its run function
    // uses, and the window before the log the context points at.
    ScopedFixedClock clock;
    std::unique_ptr<ActivityLogs> logs;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<BackupSchedule> schedule;
};

} // namespace

void TestBackupFromMainWindow::menuBackupKeepsTheClerk_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("an archive chosen") << true;
    QTest::newRow("the save dialog cancelled") << false;
}

void TestBackupFromMainWindow::menuBackupKeepsTheClerk()
{
    QFETCH(bool, chosen);
    BackupSession session(QTime(10, 0));
    const QString archive = session.home.path() + QStringLiteral("Friday.zip");
    QString clerkAtTheDialog = QStringLiteral("(not asked)");
    // Records who is signed in when the save dialog is asked, then returns the archive path or,
    // when cancelled, an empty string.
    backUpFromMenu(session.ctx, *session.main, [&] {
        clerkAtTheDialog = session.clerk();
        return chosen ? archive : QString();
    });

    // The clerk was signed out before the dialog, and is back afterwards.
    QCOMPARE(clerkAtTheDialog, QString());
    QCOMPARE(session.clerk(), QStringLiteral("JLEE"));
    QVERIFY(session.main->action(Command::LogOut)->isEnabled());
    // The tables are closed before the dialog and reopened afterwards whether or not an archive is
    // chosen.
    QCOMPARE(session.tables.calls, QStringList({"CloseDealerTables", "CloseInventoryTables",
                                                "OpenDealerTables", "OpenInventoryTables"}));
    QCOMPARE(QFile::exists(archive), chosen);
    const QString done = QStringLiteral("Backup Completed Successfully to ") + archive;
    QCOMPARE(session.prompter.shown,
             chosen ? QStringList{QStringLiteral("information: ") + done} : QStringList{});
    QCOMPARE(session.historyLog().contains(done), chosen);
    QVERIFY(!session.main->backupRunning());
}

void TestBackupFromMainWindow::timedBackupWaitsForUnsavedChanges_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("nothing unsaved") << false;
    QTest::newRow("a screen keeps unsaved changes") << true;
}

void TestBackupFromMainWindow::timedBackupWaitsForUnsavedChanges()
{
    QFETCH(bool, unsaved);
    // The archive is named from the prefix and the date and time of the run.
    const QString archive = QStringLiteral("AutoBackup20260303-1430.Zip");
    BackupSession session(QTime(14, 0));
    ScreenConventions* changes = unsaved ? session.openWindowWithChanges() : nullptr;

    // One second before 14:30 nothing is made yet.
    session.tick(QTime(14, 29, 59));
    QVERIFY(session.autoArchives().isEmpty());
    session.tick(QTime(14, 30));
    // The backup is made at its time whatever the screens hold, and asks nobody.
    QCOMPARE(session.autoArchives(), QStringList{archive});
    QVERIFY(session.historyLog().contains(QStringLiteral("Backup Completed Successfully to ") +
                                          session.autoFolder() + archive));
    if (unsaved) {
        // The sign-out waits for the window with the changes, which nothing discards.
        session.tick(QTime(14, 31));
        // Lets queued events run, so a pending sign-out would already have happened.
        QCoreApplication::processEvents();
        QCOMPARE(session.clerk(), QStringLiteral("JLEE"));
        QVERIFY(session.main->isChildOpen(MainWindow::DocumentTrackingList));
        QVERIFY(changes->isModified());
        // Saved and closed: the sign-out follows.
        changes->setModified(false);
        // Brings the tracking window forward so it is the active subwindow closed next.
        session.main->runCommand(Command::DocumentTracking);
        session.main->mdiArea()->activeSubWindow()->close();
    }

    // The timed backup leaves nobody signed in and shows nothing.
    QTRY_COMPARE(session.clerk(), QString());
    QVERIFY(!session.main->action(Command::LogOut)->isEnabled());
    QCOMPARE(session.prompter.shown, QStringList());
    // Once a day.
    session.tick(QTime(14, 45));
    QCOMPARE(session.autoArchives().size(), 1);
}

void TestBackupFromMainWindow::closingBacksUpUnlessTheClerkIsZeb_data()
{
    QTest::addColumn<QString>("clerk");
    QTest::addColumn<QStringList>("archives");
    // Closing at 17:00 makes one archive named for that time, except when the clerk is ZEB.
    QTest::newRow("JLEE") << "JLEE" << QStringList{"AutoBackup20260303-1700.Zip"};
    QTest::newRow("ZEB") << "ZEB" << QStringList{};
}

void TestBackupFromMainWindow::closingBacksUpUnlessTheClerkIsZeb()
{
    QFETCH(QString, clerk);
    QFETCH(QStringList, archives);
    BackupSession session(QTime(17, 0));
    session.setClerk(clerk);

    QVERIFY(session.main->close());

    QCOMPARE(session.autoArchives(), archives);
    QCOMPARE(session.clerk(), QString());
}

void TestBackupFromMainWindow::restoreAsksTheSupervisorPassword_data()
{
    QTest::addColumn<QString>("code");    // typed into "Password Entry"; empty: the dialog is cancelled
    QTest::addColumn<bool>("fileChosen"); // an archive chosen in the open dialog
    QTest::addColumn<bool>("restored");
    QTest::newRow("password cancelled") << "" << true << false;
    QTest::newRow("file dialog cancelled") << "day" << false << false;
    QTest::newRow("restored") << "day" << true << true;
}

void TestBackupFromMainWindow::restoreAsksTheSupervisorPassword()
{
    QFETCH(QString, code);
    QFETCH(bool, fileChosen);
    QFETCH(bool, restored);
    BackupSession session(QTime(10, 0));
    const QString archive = session.home.path() + QStringLiteral("Monday.zip");
    // The backup comes before the row is inserted, so a restore removes that row.
    backUpFromMenu(session.ctx, *session.main, [&] { return archive; });
    session.database().exec(QStringLiteral("INSERT INTO stock VALUES ('A1')"));
    // Cleared so only what the restore shows is compared below.
    session.prompter.clear();
    // The accepted password is the site's day code for kDay.
    const QString dayCode = QString::number(AccessCode(*session.ctx.site).dayCode(kDay));
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(session.home.root());

    // Answers the password dialog when it appears: cancels it for an empty code, otherwise types
    // the day code and confirms.
    test::whenModal<PasswordDialog>([&](PasswordDialog* dialog) {
        if (code.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->passwordBox()->setText(dayCode);
        dialog->okButton()->click();
    });
    bool asked = false;
    restoreFromMenu(session.ctx, *session.main, [&] {
        asked = true;
        // The working folder is moved during the file dialog; the check below expects it back at
        // the home root afterwards.
        QDir::setCurrent(QDir::tempPath());
        // The backup time comes while the clerk picks the archive: no backup now.
        session.tick(QTime(14, 30));
        return fileChosen ? archive : QString();
    });

    // The file dialog is reached only once the password has been accepted.
    QCOMPARE(asked, !code.isEmpty());
    // A restore removes the row inserted after the backup, leaving 0; otherwise the row is still
    // there.
    QCOMPARE(session.stockRows(), restored ? 0 : 1);
    // The clerk is signed in again (through the sign-in after a restore), in the same folder.
    QCOMPARE(session.clerk(), QStringLiteral("JLEE"));
    QCOMPARE(QDir::currentPath(), QDir(session.home.root()).canonicalPath());
    // The 14:30 tick during the restore made no automatic backup.
    QVERIFY(session.autoArchives().isEmpty());
    QCOMPARE(session.prompter.shown,
             restored ? QStringList{QStringLiteral("information: Restore Completed Successfully from ") +
                                    archive + QStringLiteral("\rThe books balance: every check holds.")}
                      : QStringList{});
    // Puts the working folder back so later tests start where this one began.
    QDir::setCurrent(workingFolder);
}

QTEST_MAIN(TestBackupFromMainWindow)
#include "tst_backup_from_main_window.moc"
