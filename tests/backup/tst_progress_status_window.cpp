/*
 * Drives the progress status window for a backup and for a restore, feeding it the calls a running
 * job makes. fileStarted takes the file's name, size in bytes, number and total count, fills the
 * three texts and starts the file bar at zero, while percentages sets the file bar and the
 * whole-job bar. Each data row checks the caption for its job and saves a screenshot named after
 * the row.
 */
#include "backup/screens/progress_status_window.h"
#include "support/screenshots.h"
#include "support/scripted_prompter.h"

#include <QtTest>

using namespace dv;

class TestProgressStatusWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsTheJobAsItGoes_data();
    void showsTheJobAsItGoes();
};

void TestProgressStatusWindow::showsTheJobAsItGoes_data()
{
    // The job travels as an int and is cast back to ProgressStatusWindow::Job.
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("caption");
    QTest::newRow("backup") << int(ProgressStatusWindow::Job::Backup)
                            << QStringLiteral("Backup Progress Status");
    QTest::newRow("restore") << int(ProgressStatusWindow::Job::Restore)
                             << QStringLiteral("Restore Progress Status");
}

void TestProgressStatusWindow::showsTheJobAsItGoes()
{
    QFETCH(int, job);
    QFETCH(QString, caption);
    test::ScriptedPrompter prompter;
    const QString archive = QStringLiteral("/home/clerk/.local/share/dvapc/Archive/Friday.zip");
    ProgressStatusWindow window(ProgressStatusWindow::Job(job), archive, prompter);
    window.show();
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(window.archivePathText(), archive);

    // For example 5242880 bytes as file 3 of 41 shows "5242880 bytes" and "3 of 41 files".
    window.fileStarted(QStringLiteral("AgencyDB.db"), 5242880, 3, 41);
    window.percentages(50, 37);
    QCOMPARE(window.fileNameText(), QStringLiteral("AgencyDB.db"));
    QCOMPARE(window.sizeText(), QStringLiteral("5242880 bytes"));
    QCOMPARE(window.countText(), QStringLiteral("3 of 41 files"));
    QCOMPARE(window.filePercent(), 50);
    QCOMPARE(window.wholePercent(), 37);
    // A new file starts its own bar at nothing; the whole job's bar stays.
    window.fileStarted(QStringLiteral("DVreports.txt"), 812, 4, 41);
    QCOMPARE(window.filePercent(), 0);
    QCOMPARE(window.wholePercent(), 37);
    window.percentages(100, 38);
    // The screenshot name ends with the row tag, such as progress_status_restore.
    test::saveScreenshot(window,
                         QStringLiteral("progress_status_") + QString::fromLatin1(QTest::currentDataTag()));
}

QTEST_MAIN(TestProgressStatusWindow)
#include "tst_progress_status_window.moc"
