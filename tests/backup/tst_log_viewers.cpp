/*
 * Tests the log viewer and backup archive screens against a context built fresh for each test
 * inside a temporary folder. init wires an AppEnvironment, ActivityLogs and a ScriptedPrompter
 * into one AppContext, and the screen functions are called with that context. Modal windows are
 * driven through test::whenModal, which hands the open window to a callback; the callback copies
 * what the window showed into locals, which are checked only after the screen call returns. The
 * prompter records each message shown in `shown` and serves queued answers, and cleanup fails any
 * test that left an answer unused.
 */
#include "backup/screens/archive_listing_window.h"
#include "backup/screens/backup_report_selection.h"
#include "backup/screens/log_view_commands.h"
#include "backup/screens/log_viewer_window.h"
#include "backup/zip_archive.h"
#include "core/activity_logs.h"
#include "core/app_context.h"
#include "core/app_environment.h"
#include "support/screenshots.h"
#include "support/scripted_prompter.h"
#include "support/when_modal.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace dv;

class TestLogViewers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void missingLogShowsNoInformation_data();
    void missingLogShowsNoInformation();
    void enterClosesWithoutClearing();
    void clearingAsksFirst_data();
    void clearingAsksFirst();
    void fileIsReleasedWhenTheWindowHides();
    void choosesAnArchiveAndListsItsFiles();
    void emptyArchiveFolderListsNothing();

private:
    QString writeLog(int number, const QByteArray& text);
    QString makeArchive(const QString& name);

    // Held by pointer so each init replaces it, which gives every test a new empty folder and
    // removes the previous one.
    std::unique_ptr<QTemporaryDir> m_dir;
    test::ScriptedPrompter m_prompter;
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<ActivityLogs> m_logs;
    // Holds raw pointers to the members above, so it is reset and refilled in init after they are
    // rebuilt.
    AppContext m_ctx;
};

void TestLogViewers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter = {};
    m_environment = std::make_unique<AppEnvironment>(m_dir->filePath(QStringLiteral("bin")),
                                                     m_dir->filePath(QStringLiteral("home")), m_prompter);
    m_logs = std::make_unique<ActivityLogs>(m_environment->logsFolder(), m_prompter);
    m_ctx = {};
    m_ctx.environment = m_environment.get();
    m_ctx.activityLog = m_logs.get();
    m_ctx.prompter = &m_prompter;
    // Drops anything that building the environment and logs recorded, so each test sees only its
    // own messages and answers.
    m_prompter.clear();
}

void TestLogViewers::cleanup()
{
    // A queued answer still waiting means the screen never asked the question the test scripted.
    QVERIFY2(m_prompter.answers.isEmpty(), "a scripted answer was not asked for");
}

// Writes the text to the file ActivityLogs names for that log number, truncating any earlier
// contents; a short write aborts the whole run.
QString TestLogViewers::writeLog(int number, const QByteArray& text)
{
    const QString path = m_logs->fileName(number);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the test log");
    return path;
}

// Zips one 200000-byte file three times under different entry names into the archive folder and
// returns the archive's path.
QString TestLogViewers::makeArchive(const QString& name)
{
    const QString folder = m_environment->archiveFolder();
    QDir().mkpath(folder);
    QFile data(m_dir->filePath(QStringLiteral("AgencyDB.db")));
    if (!data.open(QIODevice::WriteOnly))
        qFatal("cannot write the test data");
    data.write(QByteArray(200000, 'a'));
    data.close();
    // The entries sit under two folders, DATA and Reports, which the listing test later reads back
    // as its folder column.
    const QList<ZipSourceFile> files = {{data.fileName(), QStringLiteral("DATA/AgencyDB.db"), 200000},
                                        {data.fileName(), QStringLiteral("Reports/DVreports.txt"), 200000},
                                        {data.fileName(), QStringLiteral("Reports/DVINVOrder"), 200000}};
    const QString path = folder + name;
    // A result of 0 counts as success here.
    if (writeZip(path, files, {}) != 0)
        qFatal("cannot write the test archive");
    return path;
}

void TestLogViewers::missingLogShowsNoInformation_data()
{
    // One row for each of the three logs; the enum value travels as an int.
    QTest::addColumn<int>("number");
    QTest::newRow("Restore") << int(ActivityLogs::Restore);
    QTest::newRow("Daily") << int(ActivityLogs::Daily);
    QTest::newRow("Error") << int(ActivityLogs::ErrorLog);
}

void TestLogViewers::missingLogShowsNoInformation()
{
    QFETCH(int, number);
    // No log was written, so the file is missing and viewLog reports through the prompter instead
    // of opening a window.
    viewLog(m_ctx, number, nullptr);
    QCOMPARE(m_prompter.shown, QStringList{QStringLiteral("information: No log information available")});
}

void TestLogViewers::enterClosesWithoutClearing()
{
    const QString path = writeLog(ActivityLogs::Restore,
                                  "12/01/2026 22:00:01: Backup Completed Successfully to /Archive/a.zip\n"
                                  "Skipping file: \"DVINVShip\"\tFile not found\n");
    // What the window showed is checked after it has closed: a failed check inside
    // would leave the modal window open.
    QString title, secondLine;
    int rows = -1;
    bool exitIsDefault = false, clearIsDefault = true;
    // Registered before viewLog at the end opens the window; the callback runs while that window
    // is modal.
    test::whenModal<LogViewerWindow>([&](LogViewerWindow* window) {
        title = window->windowTitle();
        rows = window->lines().rowCount();
        secondLine = window->lines().index(1).data().toString();
        exitIsDefault = window->exitButton()->isDefault();
        clearIsDefault = window->clearButton()->isDefault();
        test::saveScreenshot(*window, QStringLiteral("log_viewer_restore"));
        // Focus goes to the view so that Return reaches the window the way a user's key press
        // would; Exit being the default button is what makes Enter close it.
        window->view()->setFocus();
        QTest::keyClick(window->view(), Qt::Key_Return);
        if (window->isVisible())
            window->reject(); // Enter did not close it: the check below fails
    });
    viewLog(m_ctx, ActivityLogs::Restore, nullptr);
    QCOMPARE(title, QStringLiteral("Restore Log"));
    QCOMPARE(rows, 2);
    // The tab follows 26 characters and becomes six spaces, reaching column 32.
    QCOMPARE(secondLine, QStringLiteral("Skipping file: \"DVINVShip\"      File not found"));
    QVERIFY(exitIsDefault);
    QVERIFY(!clearIsDefault);
    // The log file still exists, so Enter closed the window without clearing.
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(m_prompter.shown.isEmpty());
}

void TestLogViewers::clearingAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept");
    // The answer travels as an int and is cast back to Prompter::Answer in the test.
    QTest::newRow("no keeps the log") << int(Prompter::Answer::No) << true;
    QTest::newRow("yes deletes it") << int(Prompter::Answer::Yes) << false;
}

void TestLogViewers::clearingAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, kept);
    const QString path = writeLog(ActivityLogs::ErrorLog, "01/02/2026 10:00:00: Error\n");
    // The queued answer is consumed by the clearing confirmation; cleanup checks that it was.
    m_prompter.setNextAnswer(Prompter::Answer(answer));
    test::whenModal<LogViewerWindow>([&](LogViewerWindow* window) {
        window->clearButton()->click();
        // A refused clearing leaves the window open; Exit then closes it.
        if (window->isVisible())
            window->exitButton()->click();
    });
    viewLog(m_ctx, ActivityLogs::ErrorLog, nullptr);
    QCOMPARE(m_prompter.shown,
             QStringList{QStringLiteral("confirm: Delete all information in the Error Log?")});
    // No keeps the file and Yes removes it.
    QCOMPARE(QFileInfo::exists(path), kept);
}

void TestLogViewers::fileIsReleasedWhenTheWindowHides()
{
    const QString path = writeLog(ActivityLogs::Daily, "overnight\n");
    // Constructing the window does not open the file: show opens it, hide closes it and empties
    // the model, and showing again rereads it.
    LogViewerWindow window(ActivityLogs::title(ActivityLogs::Daily), path, m_prompter);
    QVERIFY(!window.lines().isOpen());
    window.show();
    QVERIFY(window.lines().isOpen());
    QCOMPARE(window.lines().rowCount(), 1);
    window.hide();
    QVERIFY(!window.lines().isOpen());
    QCOMPARE(window.lines().rowCount(), 0);
    // Shown again, it reads the file as it now is.
    writeLog(ActivityLogs::Daily, "overnight\nsecond night\n");
    window.show();
    QCOMPARE(window.lines().rowCount(), 2);
}

void TestLogViewers::choosesAnArchiveAndListsItsFiles()
{
    makeArchive(QStringLiteral("Monday.zip"));
    // The mixed-case extension is still listed; choices appear without extension, AutoBackup
    // first, with the first one current.
    makeArchive(QStringLiteral("AutoBackup20260115-2230.Zip"));
    int listed = -1;
    QString caption, selectionTitle, firstChoice, firstName, lastFolder;
    QStringList choices;
    test::whenModal<BackupReportSelection>([&](BackupReportSelection* selection) {
        selectionTitle = selection->windowTitle();
        for (int row = 0; row < selection->list()->count(); ++row)
            choices.append(selection->list()->item(row)->text());
        firstChoice = selection->list()->currentItem()->text();
        test::saveScreenshot(*selection, QStringLiteral("backup_report_selection"));
        // Registered inside the selection's callback so it catches the listing window that the
        // double-click below opens.
        test::whenModal<ArchiveListingWindow>([&](ArchiveListingWindow* window) {
            listed = window->listing().rowCount();
            caption = window->windowTitle();
            firstName = window->listing().index(0, 0).data().toString();
            // Row 2 is the third entry, Reports/DVINVOrder, and column 6 holds its folder; row 0
            // column 0 is a name without its folder.
            lastFolder = window->listing().index(2, 6).data().toString();
            test::saveScreenshot(*window, QStringLiteral("archive_listing"));
            window->reject();
        });
        // The second archive, chosen by a double-click.
        QListWidget* list = selection->list();
        // Item 1 is Monday: the click selects it and the double-click chooses it, so the listing
        // caption is Monday.zip.
        const QRect cell = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        if (selection->isVisible())
            selection->reject(); // the double-click did not choose: the checks below fail
    });
    viewBackupArchives(m_ctx, nullptr);
    QCOMPARE(selectionTitle, QStringLiteral("Backup Report Selection"));
    QCOMPARE(choices, (QStringList{"AutoBackup20260115-2230", "Monday"}));
    QCOMPARE(firstChoice, QStringLiteral("AutoBackup20260115-2230"));
    QCOMPARE(m_prompter.shown, QStringList());
    QCOMPARE(listed, 3);
    QCOMPARE(firstName, QStringLiteral("AgencyDB.db"));
    QCOMPARE(lastFolder, QStringLiteral("Reports"));
    QCOMPARE(caption, QStringLiteral("Monday.zip"));
    QCOMPARE(listed, 3);
    QVERIFY(m_prompter.shown.isEmpty());
}

void TestLogViewers::emptyArchiveFolderListsNothing()
{
    bool listingOpened = false;
    int choices = -1;
    // The archive folder is never made here; after the call it must exist, so the screen creates
    // it.
    test::whenModal<BackupReportSelection>([&](BackupReportSelection* selection) {
        choices = selection->list()->count();
        test::whenModal<ArchiveListingWindow>([&](ArchiveListingWindow* window) {
            listingOpened = true;
            window->reject();
        });
        // Alt+O with nothing listed must not open a listing window.
        QTest::keyClick(selection, Qt::Key_O, Qt::AltModifier);
        if (selection->isVisible())
            selection->reject();
    });
    viewBackupArchives(m_ctx, nullptr);
    // Lets any events still queued run, so a listing window opened after the selection closed
    // would set listingOpened.
    QTest::qWait(50);
    QCOMPARE(choices, 0);
    QVERIFY(!listingOpened);
    QVERIFY(QFileInfo(m_environment->archiveFolder()).isDir());
}

QTEST_MAIN(TestLogViewers)
#include "tst_log_viewers.moc"
