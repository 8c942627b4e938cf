/*
 * Runs the program's --backup and --restore options as separate processes on one practice agency,
 * then checks their exit codes, the Restore.Log and Error.log texts, and whether the database was
 * put back. initTestCase makes the agency, sets its site secret and takes the backup that every
 * restore test restores from, so it must run first. A restore is recognised by a scratch table:
 * each test adds it to the live database, and a restore from the earlier archive removes it. The
 * day code a restore asks for is derived from the same secret the test set.
 */
#include "core/access_code.h"
#include "database/db_connection.h"
#include "database/sql_dialect.h"
#include "program_process.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {
// The site secret given to --set-site-secret; dayCode derives today's code from this same text.
const QByteArray kSecret = "archive test secret";

QString textOf(const QString& path)
{
    QFile file(path);
    // The whole file as UTF-8, or an empty string when it cannot be opened, so a log not yet
    // written reads as empty.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// `dvapc --backup` and `dvapc --restore` run as the administrator's scheduler would,
// on one practice agency made for the whole test.
class TestArchiveCommandsProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void restoreNeedsTheDayCode_data();
    void restoreNeedsTheDayCode();
    void aFailedBackupExitsNonZero();
    void restoreRefusedWhileTheProgramIsOpen();

private:
    struct Run
    {
        int exitCode = -1;
        QString output;
    };
    Run run(const QStringList& arguments, const QByteArray& input = {}) const;
    QString dayCode() const;
    // m_agency ends in a slash, so these paths are joined by plain concatenation.
    QString databasePath() const { return m_agency + QStringLiteral("DATA/AgencyDB.db"); }
    QString historyLog() const { return textOf(m_agency + QStringLiteral("LOGS/Restore.Log")); }
    QString errorLog() const { return textOf(m_agency + QStringLiteral("LOGS/Error.log")); }
    void addScratchTable() const;
    bool hasScratchTable() const;

    QTemporaryDir m_dir;
    QString m_agency;
    QString m_archive;
};

TestArchiveCommandsProcess::Run TestArchiveCommandsProcess::run(const QStringList& arguments,
                                                                const QByteArray& input) const
{
    QProcess process;
    test::startProgram(process, m_agency, arguments);
    // The input is written and the channel closed at once, so a prompt reading past the lines
    // given meets end of input instead of waiting; stdout and stderr are joined for the checks.
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

QString TestArchiveCommandsProcess::dayCode() const
{
    // Derived from kSecret with the kind DAY for today's date; a restore is expected to accept
    // exactly this code.
    return QString::number(AccessCode::derive(kSecret, QStringLiteral("DAY"), QDate::currentDate()));
}

void TestArchiveCommandsProcess::addScratchTable() const
{
    DbConnection db(databasePath(), makeSqliteDialect());
    db.exec(QStringLiteral("CREATE TABLE scratch (x INTEGER)"));
}

bool TestArchiveCommandsProcess::hasScratchTable() const
{
    DbConnection db(databasePath(), makeSqliteDialect());
    // Looks the name up in sqlite_master; true only when there is exactly one match.
    QSqlQuery query = db.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'scratch'"));
    return query.next() && query.value(0).toInt() == 1;
}

void TestArchiveCommandsProcess::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_agency = m_dir.filePath(QStringLiteral("agency/"));
    m_archive = m_dir.filePath(QStringLiteral("nightly.zip"));
    // Order matters: the agency first, then its secret, then the backup taken before any scratch
    // table exists.
    QCOMPARE(run({QStringLiteral("--practice-agency"), m_agency}).exitCode, 0);
    QCOMPARE(run({QStringLiteral("--set-site-secret")}, kSecret + "\n").exitCode, 0);
    const Run backup = run({QStringLiteral("--backup"), m_archive});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.output));
    QVERIFY(historyLog().contains(QStringLiteral(": Backup Completed Successfully to ") + m_archive));
}

void TestArchiveCommandsProcess::restoreNeedsTheDayCode_data()
{
    QTest::addColumn<QStringList>("codes"); // one line each; "day" stands for the day's code
    QTest::addColumn<bool>("restored");
    QTest::newRow("no code") << QStringList{} << false;
    QTest::newRow("a wrong code") << QStringList{"12a4"} << false;
    QTest::newRow("wrong, then right") << QStringList{"12a4", "day"} << true;
    QTest::newRow("right") << QStringList{"day"} << true;
}

void TestArchiveCommandsProcess::restoreNeedsTheDayCode()
{
    QFETCH(QStringList, codes);
    QFETCH(bool, restored);
    addScratchTable();
    QByteArray input;
    // Each code becomes one input line, with "day" replaced by today's code, so "wrong, then
    // right" feeds 12a4 and then the real code.
    for (const QString& code : std::as_const(codes))
        input += (code == QLatin1String("day") ? dayCode() : code).toUtf8() + '\n';
    // Each 12a4 typed must add one wrong-password line to Error.log; only the text written after
    // errorLogBefore is counted.
    const qsizetype wrong = codes.count(QStringLiteral("12a4"));
    const qsizetype errorLogBefore = errorLog().size();

    const Run restore = run({QStringLiteral("--restore"), m_archive}, input);
    QVERIFY2((restore.exitCode == 0) == restored, qPrintable(restore.output));
    // The code typed is never echoed back.
    QVERIFY(!restore.output.contains(dayCode()));
    // The restore puts back the database as it was at the backup, or leaves it alone.
    QCOMPARE(hasScratchTable(), !restored);
    QCOMPARE(
        historyLog().endsWith(QStringLiteral(": Restore Completed Successfully from %1\n").arg(m_archive)),
        restored);
    QCOMPARE(errorLog().mid(errorLogBefore).count(QStringLiteral("Wrong password in Password Entry")), wrong);
    // A restore that did not happen leaves the scratch table, so it is dropped here and the next
    // row starts without it.
    if (!restored) {
        DbConnection db(databasePath(), makeSqliteDialect());
        db.exec(QStringLiteral("DROP TABLE scratch"));
    }
}

void TestArchiveCommandsProcess::aFailedBackupExitsNonZero()
{
    // A folder that does not exist, so the archive cannot be written and no file may appear there.
    const QString nowhere = m_dir.filePath(QStringLiteral("no such folder/x.zip"));
    const Run backup = run({QStringLiteral("--backup"), nowhere});
    QVERIFY(backup.exitCode != 0);
    QVERIFY2(historyLog().contains(QStringLiteral(": Backup Failed (Status = ")), qPrintable(historyLog()));
    QVERIFY(!QFile::exists(nowhere));
}

void TestArchiveCommandsProcess::restoreRefusedWhileTheProgramIsOpen()
{
    QProcess program;
    test::startProgram(program, m_agency);
    QVERIFY(program.waitForStarted());
    // The program holds the data folder once its lock file is there.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_agency + QStringLiteral("dvapc.lock")), 20000);
    addScratchTable();

    // Even with the right code, the restore must exit 1 while the program holds the lock; the
    // scratch table still being there shows the database was not replaced.
    const Run restore = run({QStringLiteral("--restore"), m_archive}, dayCode().toUtf8() + '\n');
    QCOMPARE(restore.exitCode, 1);
    QVERIFY2(restore.output.contains(QStringLiteral("the program is open on the data folder")),
             qPrintable(restore.output));
    QVERIFY(hasScratchTable());
    // A backup takes a snapshot of the open agency.
    const QString running = m_dir.filePath(QStringLiteral("while-open.zip"));
    const Run backup = run({QStringLiteral("--backup"), running});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.output));
    QVERIFY(QFile::exists(running));
    test::stopProgram(program);
}

QTEST_GUILESS_MAIN(TestArchiveCommandsProcess)
#include "tst_archive_commands_process.moc"
