/*
 * Starts the program twice against one temporary home folder. The second start must end at once
 * with exit code 0 and a message on standard error, while the first keeps running and reports on
 * its own standard error that it was brought to the front.
 */
#include "program_process.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace dv;

class TestSingleInstanceProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartRaisesTheFirstAndEnds();
};

void TestSingleInstanceProcess::secondStartRaisesTheFirstAndEnds()
{
    test::TempHome home;
    QProcess first;
    test::startProgram(first, home.path());
    QVERIFY(first.waitForStarted());
    // The first copy has laid out its folders and configuration file.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.path() + QStringLiteral("DVCONFIG.INI")), 15000);
    for (const char* folder : {"DATA", "DATA/BASE", "LOGS", "TBLS", "TEMP"})
        QVERIFY2(QFileInfo(home.path() + QLatin1String(folder)).isDir(), folder);

    QProcess second;
    // The second copy starts only after the first has written its configuration and folders.
    test::startProgram(second, home.path());
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardError().contains("another copy is running"));

    QByteArray firstOutput;
    // Standard error arrives in pieces, so each retry appends what is new rather than looking at
    // the latest read alone, which could miss a phrase split between reads.
    QTRY_VERIFY_WITH_TIMEOUT((firstOutput += first.readAllStandardError()).contains("brought to the front"),
                             10000);
    QCOMPARE(first.state(), QProcess::Running);

    test::stopProgram(first);
}

QTEST_GUILESS_MAIN(TestSingleInstanceProcess)
#include "tst_single_instance_process.moc"
