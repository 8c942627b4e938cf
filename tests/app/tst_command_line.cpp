#include "core/access_code.h"
#include "program_process.h"
#include "support/temp_home.h"

#include <QtTest>

using namespace dv;

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void supportDerivesTheCodeFromTheSiteSecret_data();
    void supportDerivesTheCodeFromTheSiteSecret();
    void badArgumentsAreRefused_data();
    void badArgumentsAreRefused();
};

namespace {
QByteArray run(const QString& home, const QStringList& arguments, const QByteArray& input = {},
               int* exitCode = nullptr)
{
    QProcess process;
    test::startProgram(process, home, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(15000);
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAllStandardOutput() + process.readAllStandardError();
}
} // namespace

void TestCommandLine::supportDerivesTheCodeFromTheSiteSecret_data()
{
    QTest::addColumn<QString>("monthDay");
    QTest::addColumn<QDate>("day");
    QTest::newRow("a given day") << "0314" << QDate(2000, 3, 14);
    QTest::newRow("leap day") << "0229" << QDate(2000, 2, 29);
}

void TestCommandLine::supportDerivesTheCodeFromTheSiteSecret()
{
    QFETCH(QString, monthDay);
    QFETCH(QDate, day);
    test::TempHome home;
    const QByteArray secret = "agency 0042 secret";
    int exitCode = -1;
    const QByteArray setOutput =
        run(home.path(), {QStringLiteral("--set-site-secret")}, secret + "\n", &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY(!setOutput.contains(secret));
    run(home.path(), {QStringLiteral("--set-supervisor-id"), QStringLiteral("boss")}, {}, &exitCode);
    QCOMPARE(exitCode, 0);

    const QString output =
        QString::fromUtf8(run(home.path(), {QStringLiteral("--access-code"), monthDay}, {}, &exitCode));
    QCOMPARE(exitCode, 0);
    const QString dayText = day.toString(QStringLiteral("MM-dd"));
    QVERIFY2(output.contains(QStringLiteral("Access code for %1: %2")
                                 .arg(dayText)
                                 .arg(AccessCode::derive(secret, QStringLiteral("DAY"), day))),
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Access code of supervisor BOSS for %1: %2")
                                 .arg(dayText)
                                 .arg(AccessCode::derive(secret, QStringLiteral("SUPERVISOR"), day))),
             qPrintable(output));
}

void TestCommandLine::badArgumentsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("not a day") << QStringList{"--access-code", "1345"} << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QByteArray();
    QTest::newRow("short secret") << QStringList{"--set-site-secret"} << QByteArray("abc\n");
    QTest::newRow("no secret") << QStringList{"--set-site-secret"} << QByteArray();
}

void TestCommandLine::badArgumentsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    test::TempHome home;
    int exitCode = -1;
    run(home.path(), arguments, input, &exitCode);
    QCOMPARE(exitCode, 2);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
