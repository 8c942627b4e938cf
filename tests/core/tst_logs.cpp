#include "core/activity_logs.h"
#include "core/log_file.h"
#include "core/clock.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "support/scripted_prompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;
using dv::test::ScriptedPrompter;

namespace {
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
    TLog log(dir.path(), prompter);
    QVERIFY(log.OpenLog(TLog::Restore));
    log.WriteStamped(QStringLiteral("Backup started"));
    log.WriteLine(QStringLiteral("  DVDealer"));
    log.CloseLog();
    log.WriteLine(QStringLiteral("after close: not written"));

    QCOMPARE(linesOf(log.fileName(TLog::Restore)),
             (QStringList{QStringLiteral("03/03/2008 14:05:09: Backup started"),
                          QStringLiteral("  DVDealer")}));
    QCOMPARE(log.fileName(TLog::Daily), dir.path() + QStringLiteral("/OvrNight.Log"));
    QCOMPARE(TLog::title(TLog::ErrorLog), QStringLiteral("Error Log"));
}

void TestLogs::onlyOneActivityLogAtATime()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    TLog log(dir.path(), prompter);
    QVERIFY(log.OpenLog(TLog::Restore));
    QVERIFY(!log.OpenLog(TLog::Daily));
    QVERIFY(!QFile::exists(log.fileName(TLog::Daily)));
    log.CloseLog();
    QVERIFY(log.OpenLog(TLog::Restore)); // the second backup of a day appends to the same log
    log.CloseLog();
    QVERIFY(prompter.shown.isEmpty());
}

void TestLogs::activityLogThatCannotOpen()
{
    ScriptedPrompter prompter;
    TLog log(QStringLiteral("/nonexistent/logs"), prompter);
    QVERIFY(!log.OpenLog(TLog::Restore));
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("information: Can't Create/Open Log File")});
    log.WriteStamped(QStringLiteral("goes nowhere"));
    QVERIFY(!log.isOpen());
}

void TestLogs::autoLogWithAndWithoutStamp()
{
    QTemporaryDir dir;
    ScopedFixedClock clock(QDateTime(QDate(2026, 12, 1), QTime(8, 0, 1)));
    TAutoLog log(dir.path());
    log.LogFileName = QStringLiteral("DetailErr.log");
    log.Add(QStringLiteral("first"));
    log.TimeStamp = false;
    log.Add(QStringLiteral("second"));
    QCOMPARE(linesOf(log.filePath()),
             (QStringList{QStringLiteral("12/01/2026 08:00:01 first"), QStringLiteral("second")}));
}

void TestLogs::errorHandlerLogsAndShows()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScopedFixedClock clock(QDateTime(QDate(2008, 3, 3), QTime(14, 5, 9)));
    TAutoLog errorLog(dir.path());
    errorLog.LogFileName = TLog::errorLogName();
    ErrorHandler handler(errorLog, prompter, [] { return QStringLiteral("(555) 010-2000"); });

    QVERIFY(!handler.run([] { throw Error(QStringLiteral("Key violation")); }));
    QVERIFY(handler.run([] {}));

    QCOMPARE(linesOf(errorLog.filePath()),
             QStringList{QStringLiteral("03/03/2008 14:05:09 \"Key violation\"")});
    QCOMPARE(prompter.shown,
             QStringList{QStringLiteral("error: \"Key violation\"\rError has occurred. If this "
                                        "continues, please\rcontact ZEB customer service at "
                                        "(555) 010-2000")});
    // The "Error" log of the viewers is the very file the handler writes.
    TLog logs(dir.path(), prompter);
    QCOMPARE(logs.fileName(TLog::ErrorLog), errorLog.filePath());
}

void TestLogs::errorHandlerShowsEvenWhenLogFails()
{
    ScriptedPrompter prompter;
    TAutoLog errorLog(QStringLiteral("/nonexistent/logs"));
    ErrorHandler handler(errorLog, prompter, [] { return QStringLiteral("911"); });
    handler.report(QStringLiteral("Disk full"));
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.shown.first().startsWith(QStringLiteral("error: \"Disk full\"\r")));
}

QTEST_GUILESS_MAIN(TestLogs)
#include "tst_logs.moc"
