/*
 * Checks how SingleInstance reports a claim on a data folder: a missing folder is created and
 * claimed, a second claim on a folder already claimed is told another copy runs, and a folder that
 * is a file or cannot be written is reported as unusable with a message naming it. The last case
 * runs a separate probe program as another, unprivileged user and judges its output and exit code.
 */
#include "core/single_instance.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lockHeldIsToldApartFromFolderUnusable_data();
    void lockHeldIsToldApartFromFolderUnusable();
    void folderThatCannotBeWrittenIsNotARunningCopy();
};

void TestSingleInstance::lockHeldIsToldApartFromFolderUnusable_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("claim");
    QTest::addColumn<QString>("problem"); // %1: the data folder
    QTest::newRow("missing folder is made") << "missing" << int(SingleInstance::Claim::Claimed) << QString();
    QTest::newRow("another copy holds the lock")
        << "held" << int(SingleInstance::Claim::OtherCopyRuns) << QString();
    // A file standing where the parent folder should be makes the nested data folder impossible to
    // create.
    QTest::newRow("a file in the folder's place") << "file" << int(SingleInstance::Claim::FolderUnusable)
                                                  << "The data folder %1 cannot be used: Not a directory.";
}

void TestSingleInstance::lockHeldIsToldApartFromFolderUnusable()
{
    QFETCH(QString, situation);
    QFETCH(int, claim);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    // Two levels deep, so the "missing" row shows the claim creates the parent too, and the "file"
    // row can block it with a file at the parent.
    QString folder = dir.filePath(QStringLiteral("agency/dvapc"));
    if (situation == QLatin1String("file")) {
        QFile file(dir.filePath(QStringLiteral("agency")));
        // The QFile closes at the end of the block, leaving an empty file where the agency folder
        // would go.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Built in every row but claimed with only in the "held" row; it lives to the end of the
    // function, so its claim still stands when the second instance tries.
    SingleInstance running(folder);
    if (situation == QLatin1String("held"))
        QCOMPARE(running.claim(), SingleInstance::Claim::Claimed);

    SingleInstance instance(folder);
    QCOMPARE(instance.claim(), SingleInstance::Claim(claim));
    // An empty expected text stands for a null problem(); otherwise %1 is filled with the folder
    // path.
    QCOMPARE(instance.problem(), problem.isEmpty() ? QString() : problem.arg(folder));
}

void TestSingleInstance::folderThatCannotBeWrittenIsNotARunningCopy()
{
    const QString probe = test::builtProgram(QStringLiteral("file_probe"));
    // Skips with the helper's reason when the probe cannot be run as the unprivileged user.
    if (const QString problem = test::unprivilegedProbeProblem(probe); !problem.isEmpty())
        QSKIP(qPrintable(problem));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("dvapc"));
    QVERIFY(QDir().mkdir(folder));
    test::giveToProbeUser(dir.path());
    // Read and search for everyone, write for no one, so the probe can see the folder but create
    // nothing inside it.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));

    QProcess process;
    test::startUnprivileged(process, probe, {QStringLiteral("claim"), folder});
    QVERIFY(process.waitForFinished(10000));
    const QByteArray out = process.readAllStandardOutput();
    const QString error = QString::fromUtf8(process.readAllStandardError());
    // Write permission is restored before any comparison, because a failing QCOMPARE returns at
    // once and the temporary directory must still be removable.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(out, QByteArray());
    QCOMPARE(error, QStringLiteral("The data folder %1 cannot be used: Permission denied.\n").arg(folder));
    QCOMPARE(process.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
