/*
 * Tests three logging pieces. ActivityLogs keeps at most one named activity log open and writes
 * plain or date-stamped lines to it. LogFile appends stamped or unstamped lines to a file in a
 * folder. ErrorHandler runs a callable, logs any thrown Error to a LogFile and shows it together
 * with a support phone number taken from a callback. Fixed clocks make the stamps predictable, and
 * a ScriptedPrompter records the messages shown.
 */
#include "core/activity_logs.h"
#include "core/clock.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/log_file.h"
#include "support/scripted_prompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;
using dv::test::ScriptedPrompter;

namespace {
// A missing file yields an empty list, and empty parts are dropped so the final newline adds no
// line.
QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

class TestLogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activityLogLines();
    void onlyOneActivityLogAtATime();
    void activityLogThatCannotOpen();
    void autoLogWithAndWithoutStamp();
    void errorHandlerLogsAndShows();
    void errorHandlerShowsEvenWhenLogFails();
};

void TestLogs::activityLogLines()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScopedFixedClock clock(QDateTime(QDate(2008, 3, 3), QTime(14, 5, 9)));
    ActivityLogs log(dir.path(), prompter);
    QVERIFY(log.openLog(ActivityLogs::Restore));
    // writeStamped puts the clock's month/day/year and time plus ": " before the text, while
    // writeLine writes the text as given, leading blanks included.
    log.writeStamped(QStringLiteral("Backup started"));
    log.writeLine(QStringLiteral("  DVDealer"));
    log.closeLog();
    // A write after closeLog is dropped without any message.
    log.writeLine(QStringLiteral("after close: not written"));

    QCOMPARE(
        linesOf(log.fileName(ActivityLogs::Restore)),
        (QStringList{QStringLiteral("03/03/2008 14:05:09: Backup started"), QStringLiteral("  DVDealer")}));
    QCOMPARE(log.fileName(ActivityLogs::Daily), dir.path() + QStringLiteral("/OvrNight.Log"));
    QCOMPARE(ActivityLogs::title(ActivityLogs::ErrorLog), QStringLiteral("Error Log"));
}

void TestLogs::onlyOneActivityLogAtATime()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ActivityLogs log(dir.path(), prompter);
    QVERIFY(log.openLog(ActivityLogs::Restore));
    // While one log is open, opening another fails without creating its file and without a prompt.
    QVERIFY(!log.openLog(ActivityLogs::Daily));
    QVERIFY(!QFile::exists(log.fileName(ActivityLogs::Daily)));
    log.closeLog();
    QVERIFY(log.openLog(ActivityLogs::Restore)); // the second backup of a day appends to the same log
    log.closeLog();
    QVERIFY(prompter.shown.isEmpty());
}

void TestLogs::activityLogThatCannotOpen()
{
    ScriptedPrompter prompter;
    ActivityLogs log(QStringLiteral("/nonexistent/logs"), prompter);
    // The failed open shows an information prompt, and later writes go nowhere.
    QVERIFY(!log.openLog(ActivityLogs::Restore));
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("information: Can't Create/Open Log File")});
    log.writeStamped(QStringLiteral("goes nowhere"));
    QVERIFY(!log.isOpen());
}

void TestLogs::autoLogWithAndWithoutStamp()
{
    QTemporaryDir dir;
    ScopedFixedClock clock(QDateTime(QDate(2026, 12, 1), QTime(8, 0, 1)));
    LogFile log(dir.path());
    log.setFileName(QStringLiteral("DetailErr.log"));
    // LogFile stamps with date and time followed by a space, with no colon, and
    // setTimeStamped(false) leaves the stamp off later lines.
    log.add(QStringLiteral("first"));
    log.setTimeStamped(false);
    log.add(QStringLiteral("second"));
    QCOMPARE(linesOf(log.filePath()),
             (QStringList{QStringLiteral("12/01/2026 08:00:01 first"), QStringLiteral("second")}));
}

void TestLogs::errorHandlerLogsAndShows()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScopedFixedClock clock(QDateTime(QDate(2008, 3, 3), QTime(14, 5, 9)));
    LogFile errorLog(dir.path());
    errorLog.setFileName(ActivityLogs::errorLogName());
    ErrorHandler handler(errorLog, prompter, [] { return QStringLiteral("(555) 010-2000"); });

    // run returns false when the callable throws Error, after logging and showing it, and true
    // when it returns normally, with nothing logged.
    QVERIFY(!handler.run([] { throw Error(QStringLiteral("Key violation")); }));
    QVERIFY(handler.run([] {}));

    QCOMPARE(linesOf(errorLog.filePath()),
             QStringList{QStringLiteral("03/03/2008 14:05:09 \"Key violation\"")});
    QCOMPARE(prompter.shown,
             QStringList{QStringLiteral("error: \"Key violation\"\rError has occurred. If this "
                                        "continues, please\rcontact ZEB customer service at "
                                        "(555) 010-2000")});
    // The "Error" log of the viewers is the very file the handler writes.
    ActivityLogs logs(dir.path(), prompter);
    QCOMPARE(logs.fileName(ActivityLogs::ErrorLog), errorLog.filePath());
}

void TestLogs::errorHandlerShowsEvenWhenLogFails()
{
    ScriptedPrompter prompter;
    LogFile errorLog(QStringLiteral("/nonexistent/logs"));
    ErrorHandler handler(errorLog, prompter, [] { return QStringLiteral("911"); });
    // report still shows the message when the log folder does not exist.
    handler.report(QStringLiteral("Disk full"));
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.shown.first().startsWith(QStringLiteral("error: \"Disk full\"\r")));
}

QTEST_GUILESS_MAIN(TestLogs)
#include "tst_logs.moc"
