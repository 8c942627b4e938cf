// Receiving, shipping and backing up on a data folder whose disk is full or mounted
// read-only: the clerk gets an error, and the folder holds what it held before (the
// books balance, no row and no file half written). The folder lives on a small tmpfs
// the test mounts, so a full disk and a read-only one are real; where the test may not
// mount (not root, no mount rights), it is skipped with the reason.
#include "app/practice_agency.h"
#include "core/clock.h"
#include "core/errors.h"
#include "crash/crash_agency.h"
#include "crash/crash_commands.h"
#include "crash/database_state.h"
#include "repair/consistency_check.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;
using namespace dv::crash;

namespace {

const QDateTime kNow(QDate(2026, 6, 15), QTime(10, 0));

// Runs a system command; its error output when it fails, empty when it succeeds.
QString runCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return program + QStringLiteral(" did not finish");
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString();
    const QString err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return err.isEmpty() ? program + QStringLiteral(" failed") : err;
}

// A size-limited tmpfs mounted for one test row, unmounted after it.
class SmallDisk
{
public:
    explicit SmallDisk(const QString& mountPoint) : m_mountPoint(mountPoint)
    {
        m_problem = dv::test::isRoot()
                        ? runCommand(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=96m"), QStringLiteral("tmpfs"), mountPoint})
                        : QStringLiteral("mounting a small disk needs root");
    }
    ~SmallDisk()
    {
        if (m_problem.isEmpty())
            runCommand(QStringLiteral("umount"), {QStringLiteral("-l"), m_mountPoint});
    }
    QString problem() const { return m_problem; }

    // Writes a file that takes every byte left.
    void fill() const
    {
        QFile filler(m_mountPoint + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (qint64 chunk = 1 << 20; chunk > 0; chunk /= 2) {
            const QByteArray bytes(chunk, 'x');
            while (filler.write(bytes) == chunk) {
            }
        }
    }
    void freeSpace() const { QFile::remove(m_mountPoint + QStringLiteral("/filler")); }
    QString remount(const char* mode) const
    {
        return runCommand(
            QStringLiteral("mount"),
            {QStringLiteral("-o"), QStringLiteral("remount,") + QLatin1String(mode), m_mountPoint});
    }

private:
    QString m_mountPoint;
    QString m_problem;
};

QString programDirectory()
{
    return QCoreApplication::applicationDirPath();
}

QStringList stateOf(const QString& folder)
{
    CrashAgency agency(programDirectory(), folder);
    finishPendingSteps(agency);
    const ConsistencyReport report = checkConsistency(agency.dm().connection());
    if (!report.balanced())
        return report.lines();
    return databaseState(agency.dm().connection(), agency.environment());
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Clock::install(std::make_shared<FixedClock>(kNow));
        QVERIFY(m_work.isValid());
        makePracticeAgency(m_work.filePath(QStringLiteral("practice")), programDirectory());
    }
    void cleanupTestCase() { Clock::install(nullptr); }

    void commandFailsWholly_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("told"); // what the clerk reads
        const QString full = QStringLiteral("The agency's data could not be saved: the disk is full.");
        const QString readOnly =
            QStringLiteral("The agency's data could not be saved: the data folder or its disk is read-only.");
        for (const char* command : {"receive", "ship"}) {
            QTest::addRow("%s, disk full", command) << QString::fromLatin1(command) << false << full;
            QTest::addRow("%s, read-only", command) << QString::fromLatin1(command) << true << readOnly;
        }
        // The backup's first write is the lock in its work folder: a full disk stops it there.
        QTest::addRow("backup, disk full") << "backup" << false << "Backup Failed (Status = 280)";
        QTest::addRow("backup, read-only") << "backup" << true << "Backup Failed (Status = 280)";
    }
    // The command fails with a message for the clerk, and the folder is as before.
    void commandFailsWholly()
    {
        QFETCH(QString, command);
        QFETCH(bool, readOnly);
        QFETCH(QString, told);
        const QString mountPoint = m_work.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(mountPoint));
        SmallDisk disk(mountPoint);
        if (!disk.problem().isEmpty())
            QSKIP(qPrintable(QStringLiteral("no small disk: ") + disk.problem()));
        const QString folder = mountPoint + QStringLiteral("/agency/");
        QCOMPARE(runCommand(QStringLiteral("cp"),
                            {QStringLiteral("-a"), m_work.filePath(QStringLiteral("practice")), folder}),
                 QString());
        const QString archive = mountPoint + QStringLiteral("/agency.zip");
        const bool backup = command == QLatin1String("backup");
        {
            CrashAgency agency(programDirectory(), folder);
            agency.openDatabase();
            if (!backup)
                crashCommand(command).prepare(agency);
        }
        const QStringList before = stateOf(folder);

        QString failure;
        {
            // Signed in before the disk fills or turns read-only; a disk fills while the
            // database is open, a read-only one is one the program starts on (a disk
            // cannot turn read-only under a file open for writing).
            CrashAgency agency(programDirectory(), folder);
            if (!backup && !readOnly)
                agency.openDatabase();
            if (readOnly)
                QCOMPARE(disk.remount("ro"), QString());
            else
                disk.fill();
            try {
                if (!backup && readOnly)
                    agency.openDatabase();
                if (backup) {
                    if (backUp(agency, archive) != 0)
                        failure = agency.prompter().shown().join(QLatin1Char(' '));
                } else {
                    crashCommand(command).run(agency, [] {});
                    failure = agency.prompter().shown().join(QLatin1Char(' '));
                }
            } catch (const Error& e) {
                failure = e.message();
            }
        }
        QVERIFY2(failure.contains(told), qPrintable(QStringLiteral("the clerk is told: ") + failure));

        if (readOnly)
            QCOMPARE(disk.remount("rw"), QString());
        else
            disk.freeSpace();
        QCOMPARE(stateOf(folder), before);
        QVERIFY2(!QFile::exists(archive), "a half-written archive was left");
    }

private:
    QTemporaryDir m_work;
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_full_disk.moc"
