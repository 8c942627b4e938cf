/*
 * Tests PasswordAttempts, which counts wrong password entries, logs each one to a LogFile with a
 * running count and makes the next try wait. The first three wrong entries cost no wait. The third
 * sets 5 seconds, each further one doubles it up to an hour, and a right entry clears the count. A
 * Fixture holds a temporary log folder, a fixed clock that the tests advance, and the attempts
 * object.
 */
#include "core/clock.h"
#include "core/log_file.h"
#include "core/password_attempts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;

class TestPasswordAttempts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachTryAfterTheThirdWrongCodeWaitsLonger();
    void rightCodeClearsTheCount();
    void waitStopsGrowingAtAnHour();
};

namespace {

struct Fixture
{
    Fixture()
    {
        log.setFolder(dir.path());
        log.setFileName(QStringLiteral("Error.log"));
    }
    QString logText() const
    {
        QFile file(log.filePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Members are built in declaration order, so the folder, the log and the fixed clock all exist
    // before attempts takes the log.
    QTemporaryDir dir;
    LogFile log{QString()};
    ScopedFixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 0))};
    PasswordAttempts attempts{log};
};

} // namespace

void TestPasswordAttempts::eachTryAfterTheThirdWrongCodeWaitsLonger()
{
    Fixture f;
    for (int i = 0; i < 3; ++i) {
        // The first three wrong entries cost no wait.
        QCOMPARE(f.attempts.secondsToWait(), qint64(0));
        f.attempts.recordWrong(QStringLiteral("TOM"));
    }
    // 5 s after the third wrong code, then twice as long after each further one.
    for (const qint64 wait : {5, 10, 20, 40}) {
        QCOMPARE(f.attempts.secondsToWait(), qint64(wait));
        // One second before the wait ends one second remains, and the last second brings it to
        // zero.
        f.clock.clock().advanceSeconds(wait - 1);
        QCOMPARE(f.attempts.secondsToWait(), qint64(1));
        f.clock.clock().advanceSeconds(1);
        QCOMPARE(f.attempts.secondsToWait(), qint64(0));
        f.attempts.recordWrong(QStringLiteral("TOM"));
    }
    QCOMPARE(f.attempts.wrongCount(), 7);
    const QStringList lines = f.logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Seven wrong entries give seven log lines, one per entry.
    QCOMPARE(lines.size(), 7);
    // Each line has the clock stamp, the user ID and the count of wrong entries since start.
    QCOMPARE(lines.first(),
             QStringLiteral("12/12/2026 09:00:00 Wrong password in Password Entry for user ID TOM "
                            "(1 wrong since start)"));
}

void TestPasswordAttempts::rightCodeClearsTheCount()
{
    Fixture f;
    for (int i = 0; i < 4; ++i)
        f.attempts.recordWrong(QStringLiteral("TOM"));
    // After four wrong entries the wait is 10 s, the third entry's 5 s doubled once.
    QCOMPARE(f.attempts.secondsToWait(), qint64(10));
    f.clock.clock().advanceSeconds(10);
    f.attempts.recordRight();
    QCOMPARE(f.attempts.wrongCount(), 0);
    // The right entry reset the count, so one new wrong entry costs no wait.
    f.attempts.recordWrong(QStringLiteral("TOM"));
    QCOMPARE(f.attempts.secondsToWait(), qint64(0));
}

void TestPasswordAttempts::waitStopsGrowingAtAnHour()
{
    Fixture f;
    for (int i = 0; i < 60; ++i)
        f.attempts.recordWrong(QStringLiteral("TOM"));
    // Sixty wrong entries would double the wait far past an hour, so it stops at 3600 s.
    QCOMPARE(f.attempts.secondsToWait(), qint64(3600));
}

QTEST_GUILESS_MAIN(TestPasswordAttempts)
#include "tst_password_attempts.moc"
