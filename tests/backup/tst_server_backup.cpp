/*
 * Runs backup and restore against a PostgreSQL database set up for each test, and skips every test
 * when no server is configured. init builds a temporary home, an environment, a test server
 * database with its connection, the agency schema, two dealers and a shipment file. backUp and
 * restore each open a fresh ActivityLogs and call backupTo or restoreFrom on one archive path.
 * restore also passes a hold that releases m_db and reopens it. Checks compare dealers and the
 * shipment file before and after, and confirm that no aside schema is left behind.
 */
#include "backup/backup_job.h"
#include "backup/backup_status.h"
#include "backup/restore_job.h"
#include "backup/server_dump.h"
#include "backup/zip_archive.h"
#include "core/activity_logs.h"
#include "core/app_environment.h"
#include "database/agency_database.h"
#include "database/db_connection.h"
#include "database/schema.h"
#include "support/file_contents.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"
#include "support/test_server_database.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace dv;
using namespace dv::test;

// Backup and restore of an agency whose database is on a server: the server's own dump in
// the archive, and a restore that is all or nothing.
class TestServerBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void backupAndRestoreGoThroughTheServersDump();
    void aRestoreThatFailsLeavesTheAgencyAsItWas_data();
    void aRestoreThatFailsLeavesTheAgencyAsItWas();
    void aRestoreCutShortIsFinishedOrUndone_data();
    void aRestoreCutShortIsFinishedOrUndone();

private:
    QStringList dealers() const;
    int backUp();
    int restore();
    bool asideSchemaExists() const;
    QString archive() const { return m_environment->archiveFolder() + QStringLiteral("backup.zip"); }
    QString shipFile() const { return m_environment->reportsFolder() + QStringLiteral("DVINVShip"); }

    std::unique_ptr<TempHome> m_home;
    ScriptedPrompter m_prompter;
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<TestServerDatabase> m_server;
    std::unique_ptr<DbConnection> m_db;
};

void TestServerBackup::init()
{
    // Skipping in init skips the test that would follow.
    if (!TestServerDatabase::wanted())
        QSKIP("needs a PostgreSQL server: DV_TEST_PGSQL names none");
    m_home = std::make_unique<TempHome>();
    m_environment =
        std::make_unique<AppEnvironment>(QCoreApplication::applicationDirPath(), m_home->path(), m_prompter);
    m_server = std::make_unique<TestServerDatabase>(*m_environment);
    m_db = std::make_unique<DbConnection>(m_server->server());
    createAgencySchema(*m_db);
    for (const char* name : {"ACME MOTORS", "BAYSIDE AUTO"})
        m_db->exec(QStringLiteral("INSERT INTO DVDealer (Name) VALUES (?)"), {QString::fromLatin1(name)});
    QDir().mkpath(m_environment->archiveFolder());
    writeFile(shipFile(), "shipment at backup\n");
}

void TestServerBackup::cleanup()
{
    // Torn down in the reverse order of creation: the connection before the server database, then
    // the environment and the home.
    m_db.reset();
    m_server.reset();
    m_environment.reset();
    m_home.reset();
}

QStringList TestServerBackup::dealers() const
{
    QStringList out;
    // Ordered by key and including it, so comparisons also catch rows that came back under other
    // keys.
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT DealerIdCode, Name FROM DVDealer ORDER BY DealerIdCode"));
    while (q.next())
        out.append(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString());
    return out;
}

int TestServerBackup::backUp()
{
    ActivityLogs logs(m_environment->logsFolder(), m_prompter);
    return backupTo({*m_environment, logs, m_prompter, nullptr, false}, archive());
}

int TestServerBackup::restore()
{
    ActivityLogs logs(m_environment->logsFolder(), m_prompter);
    // The restore gets a way to release m_db's connection and to reopen it afterwards.
    const DatabaseHold hold{[&] { m_db->release(); }, [&] { m_db->reopen(); }};
    return restoreFrom({*m_environment, logs, m_prompter, nullptr, false}, archive(), hold);
}

bool TestServerBackup::asideSchemaExists() const
{
    // True while the schema the restore moves the old public schema into still exists.
    return m_db
        ->exec(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {ServerRestore::asideSchema()})
        .next();
}

void TestServerBackup::backupAndRestoreGoThroughTheServersDump()
{
    const QStringList atBackup = dealers();
    QCOMPARE(backUp(), int(backup_status::Ok));
    {
        ZipReader reader(archive());
        QStringList names;
        for (const ZipEntryInfo& e : reader.entries())
            names.append(e.name);
        // A server agency's archive carries the server's dump and not the one-PC database file.
        QVERIFY2(names.contains(serverDumpEntryName()), qPrintable(names.join(' ')));
        QVERIFY(!names.contains(QStringLiteral("DATA/AgencyDB.db")));
    }
    // The database and the shipment file change after the backup, so the restore has something to
    // undo.
    m_db->exec(QStringLiteral("DELETE FROM DVDealer WHERE Name = ?"), {QStringLiteral("ACME MOTORS")});
    m_db->exec(QStringLiteral("INSERT INTO DVDealer (Name) VALUES (?)"), {QStringLiteral("CEDAR CARS")});
    writeFile(shipFile(), "shipment after backup\n");

    QCOMPARE(restore(), int(backup_status::Ok));
    QCOMPARE(dealers(), atBackup);
    QCOMPARE(readFile(shipFile()), QByteArray("shipment at backup\n"));
    QVERIFY(!asideSchemaExists());
    QVERIFY(readFile(m_environment->logsFolder() + QStringLiteral("Restore.Log"))
                .contains("Restore Completed Successfully from"));
    // The counting key goes on above every key of the restored rows.
    QVERIFY_THROWS_NO_EXCEPTION(m_db->exec(QStringLiteral("INSERT INTO DVDealer (Name) VALUES (?)"),
                                           {QStringLiteral("DUNE MOTORS")}));
    QCOMPARE(dealers().size(), atBackup.size() + 1);
}

void TestServerBackup::aRestoreThatFailsLeavesTheAgencyAsItWas_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("status");
    QTest::newRow("the dump stops half way") << "conflict" << int(backup_status::SwapFailed);
    QTest::newRow("an archive of a one-PC agency") << "no dump" << int(backup_status::NoDatabaseEntry);
}

void TestServerBackup::aRestoreThatFailsLeavesTheAgencyAsItWas()
{
    QFETCH(QString, failure);
    QFETCH(int, status);
    if (failure == QLatin1String("conflict")) {
        // Made before the backup, so the dump includes this schema.
        m_db->exec(QStringLiteral("CREATE SCHEMA dv_extra"));
        m_db->exec(QStringLiteral("CREATE TABLE dv_extra.t (x INTEGER)"));
    }
    QCOMPARE(backUp(), int(backup_status::Ok));
    // The archive is replaced by one holding only DATA/AgencyDB.db, which contains no server dump.
    if (failure == QLatin1String("no dump")) {
        QFile::remove(archive());
        const QString file = m_environment->dataFolder() + QStringLiteral("AgencyDB.db");
        writeFile(file, "SQLite format 3");
        QCOMPARE(
            writeZip(archive(), {{file, QStringLiteral("DATA/AgencyDB.db"), QFileInfo(file).size()}}, {}),
            int(backup_status::Ok));
    }
    // A schema the dump makes, already there: the server's restore stops on it.
    if (failure == QLatin1String("conflict"))
        m_db->exec(QStringLiteral("INSERT INTO dv_extra.t VALUES (1)"));
    // Changes made after the backup must survive a failed restore untouched.
    m_db->exec(QStringLiteral("INSERT INTO DVDealer (Name) VALUES (?)"), {QStringLiteral("CEDAR CARS")});
    const QStringList before = dealers();
    writeFile(shipFile(), "shipment after backup\n");

    QCOMPARE(restore(), status);
    QCOMPARE(dealers(), before);
    QCOMPARE(readFile(shipFile()), QByteArray("shipment after backup\n"));
    QVERIFY(!asideSchemaExists());
}

void TestServerBackup::aRestoreCutShortIsFinishedOrUndone_data()
{
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("underWay"); // another PC's restore holds the lock
    QTest::newRow("cut short before the dump was in") << false << false;
    QTest::newRow("cut short after the dump was in") << true << false;
    QTest::newRow("under way from another PC") << false << true;
}

void TestServerBackup::aRestoreCutShortIsFinishedOrUndone()
{
    QFETCH(bool, restored);
    QFETCH(bool, underWay);
    const QStringList before = dealers();
    // A second connection plays another PC; holding the advisory lock on lockKey marks a restore
    // under way there.
    DbConnection otherPc(m_server->server());
    if (underWay)
        otherPc.exec(QStringLiteral("SELECT pg_advisory_lock(?)"), {ServerRestore::lockKey()});
    // Leaves the state an interrupted restore would leave: the old public schema moved aside and a
    // new, empty public schema, which holds DVDealer with one row only when the dump was in.
    m_db->exec(QStringLiteral("ALTER SCHEMA public RENAME TO ") + ServerRestore::asideSchema());
    m_db->exec(QStringLiteral("CREATE SCHEMA public"));
    if (restored) {
        for (const QString& statement :
             createStatements(tableDefinition(QStringLiteral("DVDealer")), m_db->dialect()))
            m_db->exec(statement);
        m_db->exec(QStringLiteral("INSERT INTO DVDealer (Name) VALUES (?)"),
                   {QStringLiteral("FROM THE DUMP")});
    }
    if (underWay) {
        // While the other PC holds the lock, finishing does nothing, returns an empty string and
        // leaves the aside schema alone.
        QCOMPARE(finishPendingRestore(*m_environment), QString());
        QVERIFY(asideSchemaExists());
        otherPc.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }
    // With the dump in, the restore is finished and one dealer remains; without it, the old schema
    // comes back with the original dealers. In both cases the aside schema is gone.
    QVERIFY(finishPendingRestore(*m_environment)
                .contains(restored ? QStringLiteral("finished") : QStringLiteral("undone")));
    QVERIFY(!asideSchemaExists());
    QCOMPARE(dealers().size(), restored ? 1 : before.size());
    // A second call finds nothing pending.
    QCOMPARE(finishPendingRestore(*m_environment), QString());
}

QTEST_MAIN(TestServerBackup)
#include "tst_server_backup.moc"
