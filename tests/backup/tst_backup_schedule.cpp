/*
 * Checks when BackupSchedule runs a backup, driving it with a fixed clock ticked once a second and
 * a configuration file that holds the backup time. Each Fixture owns the temporary folder, the INI
 * file in it, the clock and a schedule whose run callback counts tries and records the clock's
 * time for each run it accepts. Cases cover a single run at the set time and again the next day,
 * catching up after missed ticks, no run without a stored time, another try after the callback
 * refuses, and the automatic archive's file name.
 */
#include "backup/backup_schedule.h"
#include "core/clock.h"
#include "core/config_keys.h"
#include "core/ini_file.h"

#include <QTemporaryDir>
#include <QTest>

using namespace dv;

class TestBackupSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firesOnceAtTheTime();
    void caughtUpAfterABusyMinute();
    void nothingDueWithoutAStoredTime();
    void waitsWhenTheClerkCannotBeSignedOut();
    void archiveName_data();
    void archiveName();
};

namespace {

const QDate kDay(2003, 1, 15);

// Ticks the schedule once a second from `from` for `seconds`, as the main window's
// clock does.
void tick(BackupSchedule& schedule, FixedClock& clock, const QDateTime& from, int seconds)
{
    // The clock is set first and advanced after each tick, so ticks fall at from, from + 1 s, and
    // so on up to from + (seconds - 1) s.
    clock.set(from);
    for (int i = 0; i < seconds; ++i, clock.advanceSeconds(1))
        if (schedule.isDue(clock.now()))
            schedule.run();
}

// A configuration file with a backup time (none when invalid), a fixed clock and a
// schedule whose backups are recorded.
struct Fixture
{
    // Members are built in declaration order: the folder before the INI path taken from it, and
    // the schedule last, after the fields its callback uses.
    Fixture(const QTime& backupTime, const QDateTime& start) : ini(dir.filePath("DVCONFIG.INI")), clock(start)
    {
        if (backupTime.isValid())
            config_keys::setBackupTime(ini, QDateTime(kDay, backupTime));
    }
    void tickFor(const QDateTime& from, int seconds) { tick(schedule, clock.clock(), from, seconds); }

    QTemporaryDir dir;
    IniFile ini;
    ScopedFixedClock clock;
    QList<QDateTime> runs;
    int tries = 0;
    bool signOutRefusedOnce = false;
    BackupSchedule schedule{ini, [this] {
                                // With signOutRefusedOnce set, the first try returns false and
                                // records no run.
                                if (++tries == 1 && signOutRefusedOnce)
                                    return false;
                                runs.append(Clock::currentDateTime());
                                return true;
                            }};
};

} // namespace

void TestBackupSchedule::firesOnceAtTheTime()
{
    Fixture f(QTime(22, 30), QDateTime(kDay, QTime(22, 0)));
    // Ticks run from 22:29:50 to 22:31:49, and only the tick at 22:30:00 runs a backup.
    f.tickFor(QDateTime(kDay, QTime(22, 29, 50)), 120);
    QCOMPARE(f.runs, QList<QDateTime>{QDateTime(kDay, QTime(22, 30))});
    // The next day at the same time, once again.
    f.tickFor(QDateTime(kDay.addDays(1), QTime(22, 29, 59)), 5);
    QCOMPARE(f.runs.size(), 2);
    QCOMPARE(f.runs.last(), QDateTime(kDay.addDays(1), QTime(22, 30)));
}

void TestBackupSchedule::caughtUpAfterABusyMinute()
{
    Fixture f(QTime(13, 5), QDateTime(kDay, QTime(12, 0)));
    // The user interface was busy from 13:04:30 to 13:06: the next tick catches up.
    f.tickFor(QDateTime(kDay, QTime(13, 4)), 30);
    f.tickFor(QDateTime(kDay, QTime(13, 6, 1)), 60);
    QCOMPARE(f.runs, QList<QDateTime>{QDateTime(kDay, QTime(13, 6, 1))});
}

void TestBackupSchedule::nothingDueWithoutAStoredTime()
{
    Fixture f(QTime(), QDateTime(kDay, QTime(20, 0)));
    f.tickFor(QDateTime(kDay, QTime(23, 59)), 120);
    QVERIFY(f.runs.isEmpty());
    QVERIFY(!f.schedule.wasSetUp());
}

void TestBackupSchedule::waitsWhenTheClerkCannotBeSignedOut()
{
    Fixture f(QTime(0, 0), QDateTime(kDay.addDays(-1), QTime(23, 0)));
    f.signOutRefusedOnce = true;
    // The try at 00:00:00 is refused; the next one comes at 00:01:00, not a second later, and
    // runs.
    f.tickFor(QDateTime(kDay, QTime(0, 0)), 180);
    QCOMPARE(f.tries, 2);
    QCOMPARE(f.runs, QList<QDateTime>{QDateTime(kDay, QTime(0, 1))});
}

void TestBackupSchedule::archiveName_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default prefix") << "AutoBackup"
                                    << "/b/AutoBackup20030115-2230.Zip";
    QTest::newRow("empty prefix") << ""
                                  << "/b/20030115-2230.Zip";
}

void TestBackupSchedule::archiveName()
{
    QFETCH(QString, prefix);
    QFETCH(QString, expected);
    // Seconds are dropped: 22:30:41 gives the 2230 at the end of the name, which follows the
    // prefix and the day's date.
    QCOMPARE(automaticArchivePath("/b", prefix, QDateTime(kDay, QTime(22, 30, 41))), expected);
}

QTEST_GUILESS_MAIN(TestBackupSchedule)
#include "tst_backup_schedule.moc"
