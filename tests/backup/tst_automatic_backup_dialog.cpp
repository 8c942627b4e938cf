/*
 * Tests the automatic backup dialog and its schedule against a configuration file in a temporary
 * folder, with the current time fixed by ScopedFixedClock. Settings flow from the ini file through
 * readAutomaticBackupSettings into the dialog, and back out through dialog.settings() and
 * writeAutomaticBackupSettings, after which a fresh IniFile rereads them from disk. The clock face
 * helpers convert between 24-hour times and a 12-hour hour, minute and AM/PM. The schedule test
 * advances the clock second by second and records each run the schedule makes.
 */
#include "backup/automatic_backup_settings.h"
#include "backup/backup_schedule.h"
#include "backup/screens/automatic_backup_dialog.h"
#include "core/clock.h"
#include "core/config_keys.h"
#include "core/ini_file.h"
#include "support/screenshots.h"
#include "support/scripted_prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

class TestAutomaticBackupDialog : public QObject
{
    Q_OBJECT

private slots:
    void clockFace_data();
    void clockFace();
    void firstOpeningProposesTheDefaults();
    void closeStoresWhatIsShown_data();
    void closeStoresWhatIsShown();
    void changedTimeCountsFromTheChange();
};

namespace {

const QDate kDay(2003, 1, 15);

// Pairs a temporary folder with the configuration file inside it; dir is declared first, so it
// exists when ini is built from its path.
struct Config
{
    QTemporaryDir dir;
    IniFile ini{dir.filePath("DVCONFIG.INI")};
    QString archiveFolder() const { return dir.filePath("Archive"); }
};

} // namespace

void TestAutomaticBackupDialog::clockFace_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("pm");
    // Midnight shows as 12 AM and noon as 12 PM, the two rows where the hour is not simply the
    // 24-hour hour or that hour minus 12.
    QTest::newRow("midnight") << QTime(0, 0) << 12 << 0 << false;
    QTest::newRow("morning") << QTime(11, 59) << 11 << 59 << false;
    QTest::newRow("noon") << QTime(12, 0) << 12 << 0 << true;
    QTest::newRow("afternoon") << QTime(13, 5) << 1 << 5 << true;
    QTest::newRow("late") << QTime(23, 30) << 11 << 30 << true;
}

void TestAutomaticBackupDialog::clockFace()
{
    QFETCH(QTime, time);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(bool, pm);
    const ClockFace face{hour, minute, pm};
    // Seconds are dropped: 41 seconds later gives the same face, and converting the face back
    // gives the time with zero seconds.
    QCOMPARE(clockFaceOf(time.addSecs(41)), face);
    QCOMPARE(timeOfClockFace(face), time);
}

void TestAutomaticBackupDialog::firstOpeningProposesTheDefaults()
{
    Config config;
    ScopedFixedClock clock(QDateTime(kDay, QTime(20, 10, 30)));
    test::ScriptedPrompter prompter;
    AutomaticBackupDialog dialog(readAutomaticBackupSettings(config.ini, config.archiveFolder()), prompter);
    // The folder exists from the first opening on; the time lies six hours ahead.
    QVERIFY(QFileInfo(config.archiveFolder()).isDir());
    QCOMPARE(dialog.folderBox()->text(), config.archiveFolder());
    QCOMPARE(dialog.prefixBox()->text(), QStringLiteral("AutoBackup"));
    // 20:10:30 plus six hours is 02:10:30 the next day, shown as 2, 10 and AM.
    QCOMPARE(dialog.hourBox()->value(), 2);
    QCOMPARE(dialog.minuteBox()->value(), 10);
    QCOMPARE(dialog.amPmList()->currentText(), QStringLiteral("AM"));
    // The arrows stop at the ends.
    dialog.hourBox()->setValue(12);
    dialog.hourBox()->stepUp();
    QCOMPARE(dialog.hourBox()->value(), 12);
    dialog.minuteBox()->setValue(0);
    dialog.minuteBox()->stepDown();
    QCOMPARE(dialog.minuteBox()->value(), 0);

    // The chooser returns Elsewhere only when it is started from the shown folder and an empty
    // string otherwise, so the click also checks which folder the dialog passes as the start.
    dialog.setFolderChooser([&](const QString& start) {
        return start == config.archiveFolder() ? config.dir.filePath("Elsewhere") : QString();
    });
    dialog.show();
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    QCOMPARE(dialog.folderBox()->text(), config.dir.filePath("Elsewhere"));
    test::saveScreenshot(dialog, QStringLiteral("automatic_backup"));
    // Escape closes without storing anything.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!config_keys::backupTimeIsSet(config.ini));
    QVERIFY(config_keys::backupFolderAtStartup(config.ini).isEmpty());
}

void TestAutomaticBackupDialog::closeStoresWhatIsShown_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("amPm");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QTime>("stored");
    // 1 PM is stored as 13:05, 12 AM as 00:05 and 12 PM as 12:05; an empty prefix is stored as
    // empty.
    QTest::newRow("1:05 PM") << 1 << "PM"
                             << "Night" << QTime(13, 5);
    QTest::newRow("12:05 AM") << 12 << "AM"
                              << "" << QTime(0, 5);
    QTest::newRow("12:05 PM") << 12 << "PM"
                              << "AutoBackup" << QTime(12, 5);
}

void TestAutomaticBackupDialog::closeStoresWhatIsShown()
{
    QFETCH(int, hour);
    QFETCH(QString, amPm);
    QFETCH(QString, prefix);
    QFETCH(QTime, stored);
    Config config;
    ScopedFixedClock clock(QDateTime(kDay, QTime(9, 0, 12)));
    test::ScriptedPrompter prompter;
    AutomaticBackupDialog dialog(readAutomaticBackupSettings(config.ini, config.archiveFolder()), prompter);
    dialog.show();
    dialog.folderBox()->setText(QStringLiteral("/srv/backups"));
    dialog.prefixBox()->setText(prefix);
    dialog.hourBox()->setValue(hour);
    dialog.minuteBox()->setValue(5);
    dialog.amPmList()->setCurrentText(amPm);
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Accepting the dialog stores nothing by itself; the settings are written here explicitly.
    writeAutomaticBackupSettings(config.ini, dialog.settings());

    // A second IniFile reads the file from disk, so the checks cover what was written rather than
    // what the first object holds.
    IniFile reread(config.dir.filePath("DVCONFIG.INI"));
    QCOMPARE(config_keys::backupFolderAtStartup(reread), QStringLiteral("/srv/backups"));
    QCOMPARE(config_keys::backupFilePrefix(reread), prefix);
    QCOMPARE(config_keys::backupTime(reread).time(), stored);
    // Reopened, the dialog shows the same time again.
    const AutomaticBackupSettings again = readAutomaticBackupSettings(reread, config.archiveFolder());
    QCOMPARE(again.time, dialog.settings().time);
}

void TestAutomaticBackupDialog::changedTimeCountsFromTheChange()
{
    Config config;
    ScopedFixedClock clock(QDateTime(kDay, QTime(8, 0)));
    QList<QDateTime> runs;
    // Records the clock time of each run and reports success.
    BackupSchedule schedule(config.ini, [&] {
        runs.append(Clock::currentDateTime());
        return true;
    });
    // Advances the clock one second at a time up to, but not including, end, running the schedule
    // whenever it says it is due.
    const auto tickUntil = [&](const QTime& end) {
        for (; clock.clock().now().time() < end; clock.clock().advanceSeconds(1))
            if (schedule.isDue(clock.clock().now()))
                schedule.run();
    };
    // At 10:00 the time is set to 9:00, already past today: no backup now...
    clock.clock().set(QDateTime(kDay, QTime(10, 0)));
    config_keys::setBackupTime(config.ini, QDateTime(kDay, QTime(9, 0)));
    schedule.settingsChanged(clock.clock().now());
    tickUntil(QTime(10, 5));
    QVERIFY(runs.isEmpty());
    // ...and at 10:05 to 10:06, which the running schedule keeps.
    config_keys::setBackupTime(config.ini, QDateTime(kDay, QTime(10, 6)));
    schedule.settingsChanged(clock.clock().now());
    tickUntil(QTime(10, 10));
    // Exactly one run, at 10:06 sharp: a time set at 10:05 counts from that change, so a time
    // later the same day is still taken.
    QCOMPARE(runs, QList<QDateTime>{QDateTime(kDay, QTime(10, 6))});
}

QTEST_MAIN(TestAutomaticBackupDialog)
#include "tst_automatic_backup_dialog.moc"
