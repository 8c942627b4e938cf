/*
 * Runs the program as a separate process with various options and checks its exit code, its output
 * and the files it leaves behind. Each test gets its own data folder from TempHome, and run writes
 * standard input, closes it and returns standard output and error joined. The tests cover access
 * codes derived from the site secret, refusal of bad arguments with exit code 2, one-line errors
 * with exit code 1 for spoiled or unreadable settings files, no core file while a secret is being
 * read, and the version text of a program laid out as the package installs it.
 */
#include "core/access_code.h"
#include "program_process.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace dv;

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void supportDerivesTheCodeFromTheSiteSecret_data();
    void supportDerivesTheCodeFromTheSiteSecret();
    void badArgumentsAreRefused_data();
    void badArgumentsAreRefused();
    void failuresEndInOneLineNeverAnAbort_data();
    void failuresEndInOneLineNeverAnAbort();
    void unreadableSiteFileIsReportedNotReplaced();
    void noCoreFileWhileTheSecretIsHeld();
    void versionFromTheProductTextsOfAnInstalledProgram_data();
    void versionFromTheProductTextsOfAnInstalledProgram();
};

namespace {
// Waits up to 15 seconds; exitCode is filled in only when a pointer is given.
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
    // monthDay is the MMdd argument and `day` the same month and day as a QDate, used to derive
    // the expected codes; the leap-day row checks that 0229 is taken as a valid day.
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
    // The secret typed must not appear anywhere in what the program prints.
    QVERIFY(!setOutput.contains(secret));
    // The supervisor is given in lower case as boss; the expected line below shows it as BOSS.
    run(home.path(), {QStringLiteral("--set-supervisor-id"), QStringLiteral("boss")}, {}, &exitCode);
    QCOMPARE(exitCode, 0);

    const QString output =
        QString::fromUtf8(run(home.path(), {QStringLiteral("--access-code"), monthDay}, {}, &exitCode));
    QCOMPARE(exitCode, 0);
    // The expected lines show the day as MM-dd, so monthDay 0314 appears as 03-14.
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
    // Each row must end with exit code 2: a 13th month, an unknown option, a secret of three
    // characters, no secret line at all, and --repair with nothing else.
    QTest::newRow("not a day") << QStringList{"--access-code", "1345"} << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QByteArray();
    QTest::newRow("short secret") << QStringList{"--set-site-secret"} << QByteArray("abc\n");
    QTest::newRow("no secret") << QStringList{"--set-site-secret"} << QByteArray();
    QTest::newRow("repair alone") << QStringList{"--repair"} << QByteArray();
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

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable path yields a marker text instead of empty bytes, so an unreadable file and an
    // empty one never compare equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

void TestCommandLine::failuresEndInOneLineNeverAnAbort_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("spoiled"); // what stands where the site file should be
    QTest::addColumn<QString>("error");   // the line on stderr after "dvapc: "; %1 the site file
    QTest::newRow("code, a folder for the site file")
        << QStringList{"--access-code", "0314"} << "folder"
        << "The settings file %1 cannot be read: it is not a file.";
    QTest::newRow("supervisor, a folder for the site file")
        << QStringList{"--set-supervisor-id", "BOSS"} << "folder"
        << "The settings file %1 cannot be read: it is not a file. It has been left unchanged.";
    QTest::newRow("secret, a binary site file")
        << QStringList{"--set-site-secret"} << "binary"
        << "The settings file %1 is not a settings file: it is not text. It has been left unchanged.";
    QTest::newRow("code, site keys without their section")
        << QStringList{"--access-code"} << "no section"
        << "The settings file %1 is not a settings file: line 1 holds a key outside any section.";
    QTest::newRow("supervisor, the data folder below a file")
        << QStringList{"--set-supervisor-id", "BOSS"} << "below a file"
        << "The file %1 cannot be written: Not a directory.";
}

void TestCommandLine::failuresEndInOneLineNeverAnAbort()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, spoiled);
    QFETCH(QString, error);
    test::TempHome home;
    QString dataDir = home.path();
    // The data folder is set beneath a plain file, so creating it fails with "Not a directory".
    if (spoiled == QLatin1String("below a file")) {
        writeFile(home.root() + QStringLiteral("/file"), "data");
        dataDir = home.root() + QStringLiteral("/file/dvapc/");
    }
    // The other kinds put a folder, non-text bytes, or keys with no section header where
    // DVSITE.INI should be.
    const QString site = dataDir + QStringLiteral("DVSITE.INI");
    if (spoiled == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(site));
    else if (spoiled == QLatin1String("binary"))
        writeFile(site, QByteArray("\x1f\x8b\x08\0\0\0\0\0\x02\xff", 10));
    else if (spoiled == QLatin1String("no section"))
        writeFile(site, "Access Secret=the real secret\nSupervisor ID=BOSS\n");
    // The site file's bytes before the run, compared afterwards to show the program left it
    // unchanged; a folder reads as the marker text both times.
    const QByteArray before = fileBytes(site);

    QProcess process;
    // --data-dir points the program at the spoiled folder, and the same secret line is written for
    // every row.
    test::startProgram(process, home.path(), QStringList{QStringLiteral("--data-dir"), dataDir} + arguments);
    process.write("a new secret\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(15000));
    // A normal exit with code 1, nothing on stdout and exactly one line on stderr: the failure is
    // reported, not an abort.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QStringLiteral("dvapc: ") + error.arg(site) + '\n');
    QCOMPARE(fileBytes(site), before);
}

void TestCommandLine::unreadableSiteFileIsReportedNotReplaced()
{
    const QString dvapc = test::builtProgram(QStringLiteral("dvapc"));
    // Skips when the program cannot be run as an unprivileged user, since root can read a file
    // whatever its mode.
    if (const QString problem = test::unprivilegedProbeProblem(dvapc); !problem.isEmpty())
        QSKIP(qPrintable(problem));
    test::TempHome home;
    const QString site = home.path() + QStringLiteral("DVSITE.INI");
    const QByteArray content =
        "[SITE]\nAccess Secret=the real secret\nSupervisor ID=BOSS\nSupport Phone=555-0100\n";
    writeFile(site, content);
    // The folder is given to the probe user while the site file is left write-only, so the program
    // finds the file but cannot read it.
    test::giveToProbeUser(home.root());
    QVERIFY(QFile::setPermissions(site, QFile::WriteOwner)); // mode 0200

    for (const QStringList& arguments :
         {QStringList{"--access-code", "0314"}, QStringList{"--set-supervisor-id", "X"}}) {
        QProcess process;
        test::startUnprivileged(process, dvapc,
                                QStringList{QStringLiteral("--data-dir"), home.path()} + arguments);
        QVERIFY(process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        // The message must report "Permission denied" and be the only line on stderr, for both the
        // reading and the writing option.
        QVERIFY2(
            error.startsWith(
                QStringLiteral("dvapc: The settings file %1 cannot be read: Permission denied.").arg(site)) &&
                error.count(QLatin1Char('\n')) == 1,
            qPrintable(error));
    }
    // Read permission is restored so that the content can be checked as unchanged.
    QVERIFY(QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(fileBytes(site), content);
}

void TestCommandLine::noCoreFileWhileTheSecretIsHeld()
{
    test::TempHome home;
    QProcess process;
    test::startProgram(process, home.path(), {QStringLiteral("--set-site-secret")});
    QVERIFY(process.waitForStarted());
    // While it waits for the secret on its input, no core file can be written.
    const QString limits = QStringLiteral("/proc/%1/limits").arg(process.processId());
    // Both the soft and the hard core file size limits in /proc/<pid>/limits must read 0.
    const QRegularExpression noCoreFile(QStringLiteral("Max core file size\\s+0\\s+0\\s"));
    // Retried for up to 10 seconds, until the program has set its limit while waiting on input.
    QTRY_VERIFY_WITH_TIMEOUT(noCoreFile.match(QString::fromLatin1(fileBytes(limits))).hasMatch(), 10000);
    // Not dumpable: its /proc entries belong to root (visible only to a user who is not).
    if (::geteuid() != 0)
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/status").arg(process.processId())).ownerId(), 0u);
    // The secret is given only after the checks, and the program must then finish with exit code
    // 0.
    process.write("agency 0042 secret\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(15000));
    QCOMPARE(process.exitCode(), 0);
}

void TestCommandLine::versionFromTheProductTextsOfAnInstalledProgram_data()
{
    QTest::addColumn<QString>("textsIn"); // below the installation's root; empty: nowhere
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // %1 the installation's root
    QTest::newRow("the package's share folder") << "share/dvtagdesk" << 0 << "DV Tagdesk Version 1.0.0\n";
    QTest::newRow("beside the executable") << "bin" << 0 << "DV Tagdesk Version 1.0.0\n";
    // With no texts anywhere, the program exits 1 and names the file it looked for in the
    // installation's bin folder.
    QTest::newRow("nowhere") << "" << 1 << "Error: Unable to load %1/bin/DVAPCSR.txt\n";
}

// The program as the package installs it (root/bin/dvapc, its texts in root/share/dvtagdesk),
// started through PATH from another folder, so that argv[0] names no folder.
void TestCommandLine::versionFromTheProductTextsOfAnInstalledProgram()
{
    QFETCH(QString, textsIn);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    // In the build folder, so that the executable can be linked rather than copied.
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/installed-XXXXXX"));
    QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/bin")));
    const QString program = root.path() + QStringLiteral("/bin/dvapc");
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/dvapc");
    // A hard link is tried first; copying is the fallback when linking fails, for example across
    // file systems.
    QVERIFY(::link(QFile::encodeName(built).constData(), QFile::encodeName(program).constData()) == 0 ||
            QFile::copy(built, program));
    if (!textsIn.isEmpty()) {
        QVERIFY(QDir().mkpath(root.path() + QLatin1Char('/') + textsIn));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/DVAPCSR.txt"),
                            root.path() + QLatin1Char('/') + textsIn + QStringLiteral("/DVAPCSR.txt")));
    }
    test::TempHome home;
    // The home folder is removed so the last check can show that --version did not create it
    // again.
    QDir::root().rmdir(home.path()); // --version makes no data folder

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), root.path() + QStringLiteral("/bin:/usr/bin:/bin"));
    process.setProcessEnvironment(env);
    // Started from the temporary root rather than from the bin folder.
    process.setWorkingDirectory(home.root());
    // exec makes dvapc replace the shell, so the exit code and output read are the program's own.
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec dvapc --version")});
    QVERIFY(process.waitForFinished(15000));
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()),
             output.arg(root.path()));
    QVERIFY(!QFileInfo::exists(home.path()));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
