/*
 * Drives backupTo, restoreFrom and their helpers against a temporary home that init fills with an
 * agency database and a few data and report files. Backups are checked by listing the archive and
 * restoring it over changed data. Refusals use archives built directly with libzip or patched byte
 * by byte; after each, the current database, the host files, the prompter's last message and the
 * Restore.Log lines must show that nothing was put in place. Other cases cover a half-done file
 * swap, leftovers of killed jobs, the integrity check's progress and a backup taken while another
 * connection writes.
 */
#include "backup/backup_job.h"
#include "backup/backup_status.h"
#include "backup/database_snapshot.h"
#include "backup/file_swap.h"
#include "backup/job_lock.h"
#include "backup/restore_job.h"
#include "backup/zip_archive.h"
#include "core/activity_logs.h"
#include "core/app_environment.h"
#include "database/agency_database.h"
#include "database/db_connection.h"
#include "support/file_contents.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"
#include "support/test_server_database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTest>
#include <QtEndian>
#include <atomic>
#include <sqlite3.h>
#include <thread>
#include <zip.h>

using namespace dv;
using dv::test::readFile;
using dv::test::ScriptedPrompter;
using dv::test::TempHome;
using dv::test::writeFile;

namespace {

// Runs statements on a database file through a connection of its own.
void runSql(const QString& path, const QStringList& statements)
{
    sqlite3* db = nullptr;
    // QFile::encodeName gives the path in the file system's 8-bit encoding, as the C API expects.
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // Each statement runs on its own in autocommit mode, so it is committed before the next one
    // starts.
    for (const QString& s : statements)
        QCOMPARE(sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Every table's rows, as text, for comparing two states of a database.
QStringList dumpOf(const QString& path)
{
    // Rows come out as "table|cell|cell", with tables in name order and rows in order of their
    // first column, so two dumps of equal contents compare equal whatever the storage order.
    QStringList rows;
    sqlite3* db = nullptr;
    // Opened read-only, so taking a dump never changes the file being compared.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* tables = nullptr;
    // Only entries of type 'table' are walked, so indexes and views add no rows to the dump.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &tables,
                       nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
        const QByteArray table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        sqlite3_stmt* s = nullptr;
        // The name is double-quoted so that names which are keywords or hold spaces still parse;
        // ORDER BY 1 sorts on the first column.
        sqlite3_prepare_v2(db, "SELECT * FROM \"" + table + "\" ORDER BY 1", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList cells{QString::fromUtf8(table)};
            // sqlite3_column_text yields null for a NULL cell, which fromUtf8 turns into an empty
            // string, so NULL and empty text look alike in the dump.
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                cells.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))));
            rows.append(cells.join(QLatin1Char('|')));
        }
        sqlite3_finalize(s);
    }
    sqlite3_finalize(tables);
    sqlite3_close(db);
    return rows;
}

// Makes the agency's tables in the database file at `path`.
void makeAgencyDatabase(const QString& path)
{
    // createAgencySchema lays down the tables a restore later checks for, such as IvGroups and
    // IvDetail, whose absence the refusal tests provoke.
    DbConnection db(path, makeSqliteDialect());
    createAgencySchema(db);
}

// The bytes of a database file made by `statements` (after the agency's tables when `agency`).
QByteArray databaseBytes(const QString& folder, bool agency, const QStringList& statements)
{
    // The file is removed first, so each call starts from an empty file rather than adding to what
    // an earlier test row left in the same folder.
    const QString path = folder + QStringLiteral("/made.db");
    QFile::remove(path);
    if (agency)
        makeAgencyDatabase(path);
    runSql(path, statements);
    return readFile(path);
}

// Writes a lock file as a job whose process is gone would have left it.
void writeDeadLock(const QString& folder)
{
    const QByteArray content = "2147483000\ndvapc\n" + QSysInfo::machineHostName().toUtf8() + "\n" +
                               QSysInfo::machineUniqueId() + "\n";
    // JobLock::lockName() gives the file name a real lock uses, so the cleanup looks at this file
    // as it would at a real job's lock.
    writeFile(QDir(folder).filePath(JobLock::lockName()), content);
}

// Counts the dumped rows of one table; the '|' after the name keeps a table Items from also
// counting the rows of a table named, say, ItemsOld.
qint64 countOf(const QString& path, const QString& table)
{
    const QStringList rows = dumpOf(path);
    return std::count_if(rows.begin(), rows.end(),
                         [&](const QString& r) { return r.startsWith(table + '|'); });
}

// An archive holding the given entries, written with libzip directly.
void makeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE empties any archive already at `path`, so each test row writes a fresh one.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(z);
    // libzip reads the buffers at zip_close, while `entries` still holds them.
    for (const auto& [name, data] : entries) {
        // The last argument 0 tells libzip not to free the buffer, which stays owned by `entries`.
        zip_source_t* s = zip_source_buffer(z, data.constData(), data.size(), 0);
        // zip_file_add returns the new entry's index, or -1 on failure, for example when the name
        // is already in the archive.
        QVERIFY(zip_file_add(z, name.toUtf8().constData(), s, 0) >= 0);
    }
    // zip_close is where the entries are packed and the file is written, so write errors show up
    // here.
    QCOMPARE(zip_close(z), 0);
}

// Names come in the archive's own order as read back through ZipReader; callers sort them when
// order must not matter.
QStringList entryNames(const QString& archive)
{
    QStringList names;
    for (const ZipEntryInfo& e : ZipReader(archive).entries())
        names.append(e.name);
    return names;
}

// Flips a byte inside the packed data of an entry, found by its local header.
void damageEntry(const QString& archive, const QByteArray& entryName)
{
    QByteArray bytes = readFile(archive);
    // The first occurrence of the name is taken as its local header's copy, since local headers
    // come before the central directory.
    const int nameAt = bytes.indexOf(entryName);
    // A local file header takes 30 bytes before its name, so a name found earlier cannot have a
    // header in front of it.
    QVERIFY(nameAt >= 30);
    const int header = nameAt - 30;
    // Bytes 28 and 29 of the local header hold the length of the extra field, little-endian.
    const int extra = uchar(bytes[header + 28]) | (uchar(bytes[header + 29]) << 8);
    // The packed data starts right after the name and the extra field, and the flip lands 20 bytes
    // into it. For a first entry named DATA/AgencyDB.db (16 bytes) with no extra field, that is
    // byte 30 + 16 + 0 + 20 = 66.
    const int at = nameAt + entryName.size() + extra + 20;
    // XOR with a nonzero value always changes the byte, so the entry's packed bytes no longer
    // match its stored CRC.
    bytes[at] = char(bytes[at] ^ 0x5a);
    writeFile(archive, bytes);
}

// Makes the headers of an entry declare one byte less than it holds, in its local and its
// central header alike, so that the archive still opens.
void understateSize(const QString& archive, const QByteArray& entryName)
{
    QByteArray bytes = readFile(archive);
    // The local header begins 30 bytes before the name's first copy.
    const int local = bytes.indexOf(entryName) - 30;
    // The central directory's copy of the name is searched after the local one; its header begins
    // 46 bytes before that name.
    const int central = bytes.indexOf(entryName, local + 30 + entryName.size()) - 46;
    QVERIFY(local >= 0 && central > local);
    // Offset 22 of a local header and offset 24 of a central header hold the uncompressed size, so
    // both copies drop by one alike: a declared 4096 becomes 4095 in each.
    for (const int sizeAt : {local + 22, central + 24}) {
        quint32 size = qFromLittleEndian<quint32>(bytes.constData() + sizeAt);
        qToLittleEndian<quint32>(size - 1, bytes.data() + sizeAt);
    }
    writeFile(archive, bytes);
}

} // namespace

// Each test gets a fresh temporary home and agency database from init, and cleanup tears them
// down, so no test sees another's files or changes.
class TestBackupRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void roundTrip();
    void failureIsReportedAndLogged();
    void refusesEntriesOutsideTheFolders_data();
    void refusesEntriesOutsideTheFolders();
    void olderFullPathEntryIsMapped();
    void corruptDatabaseEntryLeavesDataAsItWas_data();
    void corruptDatabaseEntryLeavesDataAsItWas();
    void staleJournalIsMovedAside();
    void backupWhileAnotherConnectionWrites();
    void verificationFailureIsReported();
    void halfDoneSwapIsUndoneOrFinished_data();
    void halfDoneSwapIsUndoneOrFinished();
    void integrityCheckReportsItsProgress();
    void refusesWhatIsNoAgencyDatabase_data();
    void refusesWhatIsNoAgencyDatabase();
    void booksCheckFindingsAreShownAndLogged();
    void leftoversOfKilledJobsAreRemoved_data();
    void leftoversOfKilledJobsAreRemoved();

private:
    // Every job gets the same environment, logs and prompter. With `interactive` false a failing
    // backup shows nothing, as failureIsReportedAndLogged checks. m_freeSpace is passed as it
    // stands, empty unless a test sets it.
    BackupJobSetting setting(bool interactive = true)
    {
        return {*m_env, *m_logs, m_prompter, nullptr, interactive, m_freeSpace};
    }
    // The data folder path already ends in a separator, as the file names appended to it elsewhere
    // show.
    QString db() const { return m_env->dataFolder() + QStringLiteral("AgencyDB.db"); }
    // The archive lives under the home's root, outside the folders that are backed up.
    QString archive() const { return m_home->root() + QStringLiteral("/backup.zip"); }
    // Backup and restore both append to Restore.Log; SkipEmptyParts drops the empty piece after
    // the final line break.
    QStringList logLines() const
    {
        return QString::fromUtf8(readFile(m_env->logsFolder() + QStringLiteral("Restore.Log")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Owns the temporary folder tree that every path below is built from.
    std::unique_ptr<TempHome> m_home;
    // Records what the jobs show; last() is the most recent message, prefixed with its kind, such
    // as "warning: ".
    ScriptedPrompter m_prompter;
    std::unique_ptr<AppEnvironment> m_env;
    std::unique_ptr<ActivityLogs> m_logs;
    // When set, gives the free bytes a job sees for a folder; cleanup empties it again, so only
    // the test that sets it is affected.
    std::function<qint64(const QString&)> m_freeSpace;
};

void TestBackupRestore::init()
{
    if (dv::test::TestServerDatabase::wanted())
        QSKIP("these are of the database file; the server's own tools back up a server database");
    m_home = std::make_unique<TempHome>();
    m_prompter.clear();
    m_env = std::make_unique<AppEnvironment>(m_home->root() + "/prog/", m_home->path(), m_prompter);
    m_logs = std::make_unique<ActivityLogs>(m_env->logsFolder(), m_prompter);
    // The agency schema plus two extra tables gives a database that restores accept and whose rows
    // are easy to compare.
    makeAgencyDatabase(db());
    runSql(db(), {"CREATE TABLE Items (IvSerial TEXT PRIMARY KEY, Qty INTEGER)",
                  "CREATE TABLE Dealers (DealerID TEXT, Name TEXT)",
                  "INSERT INTO Items VALUES ('A001', 5), ('A002', 7)",
                  "INSERT INTO Dealers VALUES ('D1', 'North')"});
    // One data file and three report files; the backup takes all of them but INVBatch.dv, as
    // roundTrip shows.
    writeFile(m_env->dataFolder() + "IvTplate.TXT", "templates");
    writeFile(m_env->reportsFolder() + "DVreports.txt", "report");
    writeFile(m_env->reportsFolder() + "DVINVOrder", "orders");
    writeFile(m_env->reportsFolder() + "INVBatch.dv", "batch");
}

void TestBackupRestore::cleanup()
{
    // Cleared so that a later test does not inherit the 1000 free bytes one test row reports.
    m_freeSpace = {};
    // Logs and environment are released before the home whose folders they use, the reverse of
    // their order in init.
    m_logs.reset();
    m_env.reset();
    m_home.reset();
}

void TestBackupRestore::roundTrip()
{
    // Taken before the backup, so it can be compared with the database after the restore.
    const QStringList before = dumpOf(db());
    QCOMPARE(backupTo(setting(), archive()), int(backup_status::Ok));
    QStringList names = entryNames(archive());
    names.sort();
    // INVBatch.dv is left out of the archive, though it sits in the reports folder.
    QCOMPARE(names, QStringList({"DATA/AgencyDB.db", "DATA/IvTplate.TXT", "Reports/DVINVOrder",
                                 "Reports/DVreports.txt"}));
    QCOMPARE(m_prompter.last(),
             "information: Backup Completed Successfully to " + QDir::toNativeSeparators(archive()));

    // The restore must undo these database changes and the change to DVINVOrder, while
    // INVBatch.dv, which is not in the archive, keeps its new text.
    runSql(db(), {"DELETE FROM Items", "INSERT INTO Dealers VALUES ('D2', 'South')"});
    writeFile(m_env->reportsFolder() + "DVINVOrder", "changed");
    writeFile(m_env->reportsFolder() + "INVBatch.dv", "batch 2");
    // The restore calls each of the two callbacks, and the counts below require exactly one call
    // each.
    int released = 0, reopened = 0;
    QCOMPARE(restoreFrom(setting(), archive(), {[&] { ++released; }, [&] { ++reopened; }}),
             int(backup_status::Ok));
    QCOMPARE(dumpOf(db()), before);
    QCOMPARE(readFile(m_env->reportsFolder() + "DVINVOrder"), QByteArray("orders"));
    QCOMPARE(readFile(m_env->reportsFolder() + "INVBatch.dv"), QByteArray("batch 2"));
    QCOMPARE(released, 1);
    QCOMPARE(reopened, 1);
    // The books check's result follows the restore message after a '\r'.
    QCOMPARE(m_prompter.last(), "information: Restore Completed Successfully from " +
                                    QDir::toNativeSeparators(archive()) +
                                    "\rThe books balance: every check holds.");
    const QStringList log = logLines();
    // Three lines: the backup's line with its date and time stamp, the books check's line without
    // a stamp, and the restore's line.
    QCOMPARE(log.size(), 3);
    QVERIFY(QRegularExpression(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d: Backup Completed Successfully to )")
                .match(log.at(0))
                .hasMatch());
    QCOMPARE(log.at(1), "The books balance: every check holds.");
    QVERIFY(log.at(2).contains(": Restore Completed Successfully from "));
    // After a completed restore, neither the swap marker nor the staging folder is left behind.
    QVERIFY(!QFile::exists(m_home->path() + FileSwap::markerName()));
    QVERIFY(!QDir(m_env->temporaryFolder() + "restore").exists());
}

void TestBackupRestore::failureIsReportedAndLogged()
{
    // Two nested folders that do not exist, so the archive cannot be written there.
    const QString nowhere = m_home->root() + "/missing/folder/x.zip";
    const int status = backupTo(setting(), nowhere);
    QCOMPARE(status, int(backup_status::CannotAccess));
    QVERIFY(logLines().contains(
        QStringLiteral("The folder %1/missing/folder does not exist.").arg(m_home->root())));
    // The backup does not create the missing folders.
    QVERIFY(!QFileInfo::exists(m_home->root() + "/missing"));
    QCOMPARE(m_prompter.last(), QStringLiteral("warning: Backup Failed (Status = %1)").arg(status));
    QVERIFY(logLines().last().endsWith(QStringLiteral(": Backup Failed (Status = %1)").arg(status)));

    // Run again without interaction: the status is the same and the prompter shows nothing.
    m_prompter.clear();
    QCOMPARE(backupTo(setting(false), nowhere), status);
    QVERIFY(m_prompter.shown.isEmpty());
}

void TestBackupRestore::refusesEntriesOutsideTheFolders_data()
{
    // Each row adds one entry that is not allowed: a path leaving the folders through "..", an
    // absolute path, a folder other than DATA or Reports, or a reports file that is not among
    // those restored.
    QTest::addColumn<QString>("entry");
    QTest::newRow("parent") << "../x";
    QTest::newRow("absolute") << "/etc/x";
    QTest::newRow("parent inside") << "DATA/../../x";
    QTest::newRow("other folder") << "Other/x";
    QTest::newRow("unknown report") << "Reports/INVBatch.dv";
}

void TestBackupRestore::refusesEntriesOutsideTheFolders()
{
    QFETCH(QString, entry);
    const QStringList before = dumpOf(db());
    // The archive holds a valid database, so a refusal can only come from the second entry.
    makeZip(archive(), {{"DATA/AgencyDB.db", readFile(db())}, {entry, "evil"}});
    // The row is added after the archive is made, so a restore that went ahead would show as the
    // dump going back to `before`.
    runSql(db(), {"INSERT INTO Items VALUES ('B1', 1)"});
    const QStringList current = dumpOf(db());
    QCOMPARE(restoreFrom(setting(), archive()), int(backup_status::UnsafeEntries));
    QCOMPARE(dumpOf(db()), current);
    // Proves the row was added, so the comparison above can tell a refused restore from a
    // completed one.
    QVERIFY(current != before);
    // Neither of the paths the entry could escape to may have been written.
    QVERIFY(!QFile::exists(m_home->path() + "x"));
    QVERIFY(!QFile::exists(m_home->root() + "/x"));
    QCOMPARE(readFile(m_env->reportsFolder() + "INVBatch.dv"), QByteArray("batch"));
    QVERIFY(m_prompter.last().startsWith("warning: Restore Failed (Status = 420)"));
}

void TestBackupRestore::olderFullPathEntryIsMapped()
{
    // Entries under the older full path prefix are put in the data and reports folders, as the
    // checks below show.
    const QStringList before = dumpOf(db());
    makeZip(archive(), {{"ProgramData/ZEB/DATA/AgencyDB.db", readFile(db())},
                        {"ProgramData/ZEB/Reports/DVINVShip", "ship"}});
    // Deleting the dealers makes the restore's effect visible in the dump.
    runSql(db(), {"DELETE FROM Dealers"});
    QCOMPARE(restoreFrom(setting(), archive()), int(backup_status::Ok));
    QCOMPARE(dumpOf(db()), before);
    // DVINVShip is accepted under Reports, unlike INVBatch.dv in the refusal test.
    QCOMPARE(readFile(m_env->reportsFolder() + "DVINVShip"), QByteArray("ship"));
}

void TestBackupRestore::corruptDatabaseEntryLeavesDataAsItWas_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("not a database") << "not a database";
    QTest::newRow("bad CRC") << "bad CRC";
    QTest::newRow("declared size lies") << "declared size lies";
}

void TestBackupRestore::corruptDatabaseEntryLeavesDataAsItWas()
{
    QFETCH(QString, damage);
    // The "bad CRC" and "declared size lies" rows damage a real backup. The other row packs a
    // database whose 200 bytes from offset 4096 are overwritten, leaving the first 4096 bytes, the
    // SQLite header among them, whole.
    if (damage == "bad CRC") {
        QCOMPARE(backupTo(setting(false), archive()), int(backup_status::Ok));
        damageEntry(archive(), "DATA/AgencyDB.db");
    } else if (damage == "declared size lies") {
        QCOMPARE(backupTo(setting(false), archive()), int(backup_status::Ok));
        understateSize(archive(), "DATA/AgencyDB.db");
    } else {
        QByteArray garbage = readFile(db());
        garbage.replace(4096, 200, QByteArray(200, 'x'));
        // A DVINVOrder that differs from the current one would show if any host file were put in
        // place before the refusal.
        makeZip(archive(), {{"DATA/AgencyDB.db", garbage}, {"Reports/DVINVOrder", "other"}});
    }
    // Added after the archive was made, so the database now differs from any copy the archive
    // could restore.
    runSql(db(), {"INSERT INTO Items VALUES ('C1', 3)"});
    const QStringList current = dumpOf(db());
    const int status = restoreFrom(setting(), archive());
    // Whichever check catches the damage, the status is not Ok and the message carries that
    // status.
    QVERIFY(status != backup_status::Ok);
    QCOMPARE(dumpOf(db()), current);
    QCOMPARE(readFile(m_env->reportsFolder() + "DVINVOrder"), QByteArray("orders"));
    QVERIFY2(
        m_prompter.last().startsWith(QStringLiteral("warning: Restore Failed (Status = %1)").arg(status)),
        qPrintable(m_prompter.last()));
}

void TestBackupRestore::staleJournalIsMovedAside()
{
    // The stale file is written after the backup, next to the live database, where SQLite looks
    // for a rollback journal.
    QCOMPARE(backupTo(setting(false), archive()), int(backup_status::Ok));
    writeFile(db() + "-journal", "stale journal");
    QCOMPARE(restoreFrom(setting(false), archive()), int(backup_status::Ok));
    // The journal is gone, and the restored database holds its two Items rows.
    QVERIFY(!QFile::exists(db() + "-journal"));
    QCOMPARE(countOf(db(), "Items"), 2);
}

void TestBackupRestore::backupWhileAnotherConnectionWrites()
{
    // A table that only the writer thread fills.
    runSql(db(), {"CREATE TABLE Stamps (N INTEGER, Pad TEXT)"});
    std::atomic<bool> stop = false;
    // The writer has its own connection; the busy timeout lets it wait up to 5000 ms for locks
    // instead of failing at once.
    std::thread writer([&] {
        sqlite3* conn = nullptr;
        sqlite3_open(QFile::encodeName(db()).constData(), &conn);
        sqlite3_busy_timeout(conn, 5000);
        // Every transaction adds ten rows: a consistent copy holds a multiple of ten.
        for (int n = 0; !stop; ++n) {
            sqlite3_exec(conn, "BEGIN", nullptr, nullptr, nullptr);
            // hex of 500 random bytes is 1000 characters per row, so the file keeps growing while
            // the backup copies it.
            for (int i = 0; i < 10; ++i)
                sqlite3_exec(conn, "INSERT INTO Stamps VALUES (1, hex(randomblob(500)))", nullptr, nullptr,
                             nullptr);
            sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sqlite3_close(conn);
    });
    // Gives the writer 200 ms to start committing before the backup begins.
    QTest::qWait(200);
    const int status = backupTo(setting(false), archive());
    stop = true;
    writer.join();
    QCOMPARE(status, int(backup_status::Ok));
    QCOMPARE(restoreFrom(setting(false), archive()), int(backup_status::Ok));
    const qint64 rows = countOf(db(), "Stamps");
    QVERIFY(rows > 0);
    // Rows arrive only in committed groups of ten, so a count such as 37 would mean the copy
    // caught half a transaction.
    QCOMPARE(rows % 10, 0);
}

void TestBackupRestore::verificationFailureIsReported()
{
    // An existing archive is updated: its damaged entry is kept as it is, and the
    // read-back finds it.
    QByteArray text;
    // About 2000 short lines, so the entry's packed data is long enough for damageEntry's flip to
    // land inside it.
    for (int i = 0; i < 2000; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    makeZip(archive(), {{"Reports/DVreports.old", text}});
    damageEntry(archive(), "Reports/DVreports.old");
    // backupTo adds to the existing archive and then fails on the read-back.
    QCOMPARE(backupTo(setting(), archive()), int(backup_status::TestFailed));
    QCOMPARE(m_prompter.last(), QStringLiteral("warning: Backup Failed (Status = 200)"));
    QVERIFY(logLines().last().endsWith(": Backup Failed (Status = 200)"));
}

void TestBackupRestore::halfDoneSwapIsUndoneOrFinished_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("killed while swapping") << "swapping" << QByteArray("old");
    QTest::newRow("killed after swapping") << "swapped" << QByteArray("new");
}

void TestBackupRestore::halfDoneSwapIsUndoneOrFinished()
{
    QFETCH(QString, phase);
    QFETCH(QByteArray, expected);
    const QString staging = m_env->temporaryFolder() + "restore/";
    // The state a kill leaves: the old file moved aside, the new one in place.
    writeFile(staging + "previous/Reports/DVINVShip", "old");
    writeFile(m_env->reportsFolder() + "DVINVShip", "new");
    writeFile(staging + "previous/DATA/AgencyDB.db-journal", "journal");
    // The marker lists the phase, the staging folder, then one line per file: "+" for a file whose
    // previous copy is in staging/previous and whose new copy is in place, "-" for a file whose
    // previous copy is there and which has no new copy.
    writeFile(
        m_home->path() + FileSwap::markerName(),
        (QStringList{phase, staging, "+Reports/DVINVShip", "-DATA/AgencyDB.db-journal"}.join('\n') + '\n')
            .toUtf8());
    // The first call finds the marker and reports what it did; the call at the end finds nothing
    // left to do.
    QVERIFY(!finishPendingRestore(*m_env).isEmpty());
    // In "swapping" the previous copies come back ("old" and the journal); in "swapped" the new
    // file stays and the journal set aside is not put back.
    QCOMPARE(readFile(m_env->reportsFolder() + "DVINVShip"), expected);
    QCOMPARE(QFile::exists(db() + "-journal"), phase == "swapping");
    QVERIFY(!QFile::exists(m_home->path() + FileSwap::markerName()));
    QVERIFY(!QDir(staging).exists());
    QVERIFY(finishPendingRestore(*m_env).isEmpty());
}

void TestBackupRestore::integrityCheckReportsItsProgress()
{
    // A database of some thousand pages: the check reports a rising fraction many
    // times on the way, and the whole at its end.
    runSql(db(), {"CREATE TABLE Filler (Id INTEGER PRIMARY KEY, Text TEXT)",
                  "CREATE INDEX FillerText ON Filler (Text)",
                  "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 60000) "
                  "INSERT INTO Filler SELECT x, hex(randomblob(24)) FROM n"});
    // The Filler rows carry 48 hex characters each (24 random bytes), and the index doubles the
    // pages to walk.
    QList<double> fractions;
    // An empty string means that the check found no problem.
    QCOMPARE(databaseIntegrityProblem(db(), [&](double f) { fractions.append(f); }), QString());
    QVERIFY2(fractions.size() > 5, qPrintable(QString::number(fractions.size())));
    // The fractions never fall, and the last one is exactly 1.0.
    QVERIFY(std::is_sorted(fractions.begin(), fractions.end()));
    QCOMPARE(fractions.last(), 1.0);
}

void TestBackupRestore::refusesWhatIsNoAgencyDatabase_data()
{
    // Each row names how the archive's database is made, the expected status, and a text that the
    // message and the log must contain; the "larger" row gives the empty text, which every string
    // contains.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    QTest::newRow("empty database") << "empty" << int(backup_status::NotAnAgency)
                                    << "not an agency database: the database file is empty (0 bytes).";
    QTest::newRow("another program's database")
        << "foreign" << int(backup_status::NotAnAgency)
        << "not an agency database: the database holds none of the agency's tables.";
    QTest::newRow("missing table") << "missing table" << int(backup_status::NotAnAgency)
                                   << "not an agency database: the table IvGroups is missing.";
    QTest::newRow("missing field")
        << "missing field" << int(backup_status::NotAnAgency)
        << "not an agency database: the table IvDetail lacks the field IvPoliceID.";
    QTest::newRow("entry larger than declared") << "larger" << int(backup_status::ArchiveCorrupted) << "";
    QTest::newRow("too little free space")
        << "no room" << int(backup_status::NoRoom)
        << "bytes with a margin; the data folder's disk has 1000 bytes free.";
}

// Each is refused before anything is put in place: the current database stays byte for
// byte, the host files too, and the refusal is logged and shown.
void TestBackupRestore::refusesWhatIsNoAgencyDatabase()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, says);
    const QString work = m_home->root();
    QByteArray database = readFile(db());
    // The "larger" and "no room" rows keep the current, valid database; for "no room" only the
    // free-space function changes, reporting 1000 bytes.
    if (kind == "empty")
        database.clear();
    else if (kind == "foreign")
        database =
            databaseBytes(work, false, {"CREATE TABLE Songs (Title TEXT)", "INSERT INTO Songs VALUES ('x')"});
    else if (kind == "missing table")
        database = databaseBytes(work, true, {"DROP TABLE IvGroups"});
    else if (kind == "missing field")
        database = databaseBytes(work, true, {"ALTER TABLE IvDetail DROP COLUMN IvPoliceID"});
    else if (kind == "no room")
        m_freeSpace = [](const QString&) { return qint64(1000); };
    // The archive also carries a changed DVINVOrder, which must not reach the reports folder.
    makeZip(archive(), {{"DATA/AgencyDB.db", database}, {"Reports/DVINVOrder", "other"}});
    // Applied after packing, so that both headers of the database entry understate its size by one
    // byte.
    if (kind == "larger")
        understateSize(archive(), "DATA/AgencyDB.db");
    // The byte-for-byte state that the refused restore must leave.
    const QByteArray current = readFile(db());

    QCOMPARE(restoreFrom(setting(), archive()), status);
    QCOMPARE(readFile(db()), current);
    QCOMPARE(readFile(m_env->reportsFolder() + "DVINVOrder"), QByteArray("orders"));
    const QString failed = QStringLiteral("Restore Failed (Status = %1)").arg(status);
    QVERIFY2(m_prompter.last().startsWith("warning: " + failed), qPrintable(m_prompter.last()));
    QVERIFY2(m_prompter.last().contains(says), qPrintable(m_prompter.last()));
    const QString log = logLines().join('\n');
    QVERIFY2(log.contains(says) && logLines().last().endsWith(failed), qPrintable(log));
    // The staging folder is gone after a refusal too.
    QVERIFY(!QDir(m_env->temporaryFolder() + "restore").exists());
}

void TestBackupRestore::booksCheckFindingsAreShownAndLogged()
{
    // An IvDetail row pointing at series 99, which has no master row, gives the books check
    // something to report.
    runSql(db(), {"INSERT INTO IvDetail (DetailIdCode, IvMasterID, IvSerial) VALUES (7, 99, 'Z1')"});
    QCOMPARE(backupTo(setting(false), archive()), int(backup_status::Ok));
    QCOMPARE(restoreFrom(setting(), archive()), int(backup_status::Ok));
    const QString finding = "item 7 (serial Z1) belongs to series 99, which does not exist.";
    QVERIFY2(m_prompter.last().contains(finding), qPrintable(m_prompter.last()));
    QVERIFY(logLines().join('\n').contains(finding));
}

void TestBackupRestore::leftoversOfKilledJobsAreRemoved_data()
{
    // Backup job folders carry a suffix after "backup-", while the restore job's folder is plain
    // "restore"; each is tried with its job killed and with it still running.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("live");
    QTest::newRow("backup, killed") << "backup-Ab12Cd" << false;
    QTest::newRow("backup, running") << "backup-Ab12Cd" << true;
    QTest::newRow("restore, killed") << "restore" << false;
    QTest::newRow("restore, running") << "restore" << true;
}

void TestBackupRestore::leftoversOfKilledJobsAreRemoved()
{
    QFETCH(QString, folder);
    QFETCH(bool, live);
    const QString work = m_env->temporaryFolder() + folder;
    QVERIFY(QDir().mkpath(work));
    // A copy inside the job's folder, which must go only when the job is dead.
    writeFile(work + "/AgencyDB.db", "copy");
    const QString target = m_home->root() + "/Archive/x.zip";
    QVERIFY(QDir().mkpath(m_home->root() + "/Archive"));
    // Next to the whole archive are a partial file with a random-looking suffix and a ".keep"
    // file; of these, only the partial file is removed for a dead job.
    writeFile(target, "whole archive");
    writeFile(target + ".aB3dE9", "partial");
    writeFile(target + ".keep", "not the kit's");
    // Held until the end of the test, so the lock stays live while leftovers are removed.
    std::unique_ptr<JobLock> running;
    if (live) {
        running = std::make_unique<JobLock>(work);
        QVERIFY(running->held());
        // noteArchive ties the target to this job, so its partial file counts as the running
        // job's.
        running->noteArchive(target);
    } else {
        // A dead job's folder: a lock whose owner is gone, and archive.txt naming the target
        // archive.
        writeDeadLock(work);
        writeFile(work + "/archive.txt", target.toUtf8());
    }

    // The returned list is empty when nothing was removed, which is the case exactly when the job
    // is live.
    const QStringList removed = removeStaleJobLeftovers(*m_env);
    QCOMPARE(QFileInfo::exists(work + "/AgencyDB.db"), live);
    QCOMPARE(QFileInfo::exists(target + ".aB3dE9"), live);
    QVERIFY(QFileInfo::exists(target));
    QVERIFY(QFileInfo::exists(target + ".keep"));
    QCOMPARE(removed.isEmpty(), live);
}

QTEST_GUILESS_MAIN(TestBackupRestore)
#include "tst_backup_restore.moc"
