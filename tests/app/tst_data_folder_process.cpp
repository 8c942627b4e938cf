/*
 * Runs the built program as a separate process against a temporary home and checks what it leaves
 * in the data folder on disk. The first test runs the administrator's command, then starts the
 * program and waits for its database. It then stops the program, walks every entry made and
 * compares each entry's permission bits with those expected for the folder's starting mode. The
 * second test gives the program a data folder it cannot use and reads its standard error for the
 * reason, while the process stays running.
 */
#include "program_process.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <sys/stat.h>

using namespace dv;

class TestDataFolderProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filesAreForTheOwnerOrTheFolderGroup_data();
    void filesAreForTheOwnerOrTheFolderGroup();
    void unusableFolderIsNotTakenForARunningCopy_data();
    void unusableFolderIsNotTakenForARunningCopy();
};

namespace {

// Returns the permission bits plus the setuid, setgid and sticky bits (mask 07777), or -1 when
// lstat fails. A missing entry therefore never matches an expected mode, and a symbolic link
// reports its own mode rather than its target's.
int modeOf(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

// With the setgid bit set (02770), the folder is shared with its group, so new folders keep 02770
// and new files are 0660. In every other case only the owner gets access (0700 and 0600), even
// when the existing folder was 0755.
void TestDataFolderProcess::filesAreForTheOwnerOrTheFolderGroup_data()
{
    QTest::addColumn<int>("folderMode"); // of the data folder before the start; 0: none yet
    QTest::addColumn<int>("newFolderMode");
    QTest::addColumn<int>("newFileMode");
    QTest::newRow("new data folder") << 0 << 0700 << 0600;
    QTest::newRow("existing folder readable by all") << 0755 << 0700 << 0600;
    QTest::newRow("folder given to a group") << 02770 << 02770 << 0660;
}

void TestDataFolderProcess::filesAreForTheOwnerOrTheFolderGroup()
{
    QFETCH(int, folderMode);
    QFETCH(int, newFolderMode);
    QFETCH(int, newFileMode);
    test::TempHome temp;
    const QString home = temp.root() + QStringLiteral("/agency/");
    // A mode of 0 leaves the folder absent so the program must make it; chmod after mkdir sets the
    // exact bits, setgid included, whatever the umask.
    if (folderMode) {
        QVERIFY(QDir().mkdir(home));
        QCOMPARE(::chmod(QFile::encodeName(home).constData(), mode_t(folderMode)), 0);
    }
    // The site file (made by the administrator's command), then the database, the
    // configuration and the lock (made by the program's first start).
    QProcess admin;
    test::startProgram(admin, home, {QStringLiteral("--access-code")});
    QVERIFY(admin.waitForFinished(15000));
    QCOMPARE(admin.exitCode(), 0);
    QProcess program;
    test::startProgram(program, home);
    // The database check retries until the file exists with the right mode, since modeOf gives -1
    // while it is still missing.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home + QStringLiteral("DVCONFIG.INI")), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(modeOf(home + QStringLiteral("DATA/AgencyDB.db")), newFileMode, 15000);
    // Stopping before the walk keeps entries from appearing or changing while they are listed.
    test::stopProgram(program);

    QStringList made;
    // Hidden and system entries are included so that dot files the program makes are checked too.
    QDirIterator it(home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        made << it.next();
    for (const char* name : {"DVSITE.INI", "DVCONFIG.INI", "dvapc.lock", "DATA/AgencyDB.db", "LOGS", "TEMP"})
        QVERIFY2(made.contains(home + QLatin1String(name)), name);
    for (const QString& path : std::as_const(made)) {
        // The failure message prints both modes in base 8, so 0600 reads as 600 rather than 384.
        const int expected = QFileInfo(path).isDir() ? newFolderMode : newFileMode;
        QVERIFY2(modeOf(path) == expected, qPrintable(QStringLiteral("%1 has mode %2, not %3")
                                                          .arg(path)
                                                          .arg(modeOf(path), 0, 8)
                                                          .arg(expected, 0, 8)));
    }
    // The import folder beside the data folder is made with the same mask.
    QCOMPARE(modeOf(temp.root() + QStringLiteral("/ZebImport")) & 0777, newFolderMode & 0777);
    // A folder the test made keeps the mode it was given; only a folder the program made takes the
    // new folder mode.
    QCOMPARE(modeOf(home), folderMode ? folderMode : newFolderMode);
}

void TestDataFolderProcess::unusableFolderIsNotTakenForARunningCopy_data()
{
    // The reason column holds the system's error text: a path running through a plain file gives
    // "Not a directory", and a folder without write access gives "Permission denied".
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file in the folder's place") << false << "Not a directory";
    QTest::newRow("folder that cannot be written") << true << "Permission denied";
}

void TestDataFolderProcess::unusableFolderIsNotTakenForARunningCopy()
{
    QFETCH(bool, unprivileged);
    QFETCH(QString, reason);
    test::TempHome temp;
    QString home = temp.path();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Running as another user makes the folder's missing write bit apply; the row is skipped when
    // the helper reports it cannot do that.
    if (unprivileged) {
        const QString dvapc = test::builtProgram(QStringLiteral("dvapc"));
        if (const QString problem = test::unprivilegedProbeProblem(dvapc); !problem.isEmpty())
            QSKIP(qPrintable(problem));
        test::giveToProbeUser(temp.root());
        // The owner may enter and list the folder but cannot create anything in it.
        QVERIFY(QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner));
        env.insert(QStringLiteral("DVAPC_HOME"), home);
        test::startUnprivileged(program, dvapc, {}, env);
    } else {
        QFile file(temp.root() + QStringLiteral("/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A path under a regular file can never be created, whichever user runs the program.
        home = file.fileName() + QStringLiteral("/dvapc/");
        test::startProgram(program, home);
    }
    // The clerk gets a message box with the reason; the same line goes to the console.
    const QString expected =
        QStringLiteral("dvapc: The data folder %1 cannot be used: %2.\n").arg(QDir::cleanPath(home), reason);
    QString error;
    // Standard error is collected across retries because one read may hold only part of the line;
    // the whole text is printed if the wait runs out.
    QTRY_VERIFY2_WITH_TIMEOUT((error += QString::fromUtf8(program.readAllStandardError())).contains(expected),
                              qPrintable(error), 15000);
    // The unusable folder must not be taken for one held by a copy that is already running.
    QVERIFY(!error.contains(QStringLiteral("another copy")));
    QCOMPARE(program.state(), QProcess::Running); // the box waits for the clerk
    test::stopProgram(program);
    // Write access is given back so the temporary home can be removed.
    QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestDataFolderProcess)
#include "tst_data_folder_process.moc"
