/*
 * Tests that an agency's data moves between databases whole and unchanged. A practice agency is
 * made once. It is copied into a middle database, which is a test server when one is named and a
 * fresh SQLite file otherwise, and then copied back into a file. Each side is compared row by row
 * and by key counter. allRows and keyCounters turn a database into comparable text, while
 * middleDatabase and freshFile hand out new targets, sharing one counter for their names. Other
 * tests check that a copy refuses a target already holding an agency and that one refused insert
 * rolls the whole copy back; the last drives the program's own command-line options against the
 * server.
 */
#include "app/practice_agency.h"
#include "core/app_environment.h"
#include "core/errors.h"
#include "database/agency_database.h"
#include "database/data_module.h"
#include "database/db_connection.h"
#include "database/schema.h"
#include "program_process.h"
#include "repair/agency_copy.h"
#include "support/refusing_trigger.h"
#include "support/scripted_prompter.h"
#include "support/test_server_database.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace dv;

namespace {

// Every row of every table of the agency, in one text: the fields the schema names,
// rows in the order of all their fields.
QStringList allRows(const DbConnection& db)
{
    QStringList out;
    for (const TableDef& table : schema()) {
        // Tables the schema names but this database lacks are skipped, so a partial database gives
        // fewer rows instead of a failed query.
        if (!db.tableExists(table.name))
            continue;
        const QString fields = table.fieldNames().join(QStringLiteral(", "));
        // Ordering by every listed field gives one fixed row order whatever order each engine
        // stores rows in, so two databases compare equal as plain lists.
        QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(fields, table.name));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values.append(q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            // Each row is prefixed with its table name so that equal values in two tables never
            // match each other.
            out.append(table.name + QLatin1Char(' ') + values.join(QLatin1Char('|')));
        }
    }
    return out;
}

// The counter of every counting key, as "table counter".
QStringList keyCounters(const DbConnection& db)
{
    QStringList out;
    for (const TableDef& table : schema()) {
        // Only tables whose key is an AutoInc field have a counter; a table with no key, or a key
        // of another type, is left out of the list.
        const FieldDef* key = table.key.isEmpty() ? nullptr : table.field(table.key);
        if (!key || key->type != FieldType::AutoInc)
            continue;
        // The dialect supplies the counter query for its engine; a query that returns no row
        // counts as 0.
        QSqlQuery q = db.exec(db.dialect().keyCounterQuery(table.name, table.key));
        out.append(QStringLiteral("%1 %2").arg(table.name).arg(q.next() ? q.value(0).toLongLong() : 0));
    }
    return out;
}

// The SHA-256 of a file's bytes, or an empty array when the file cannot be opened; used to show
// that a file was left untouched.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// What one run of the program left: its exit code and both output streams, read in full after the
// wait.
struct ProgramRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program on the data folder `home`.
ProgramRun runProgram(const QString& home, const QStringList& arguments)
{
    QProcess process;
    test::startProgram(process, home, arguments);
    // The wait may time out after two minutes; the exit code and output are read either way.
    process.waitForFinished(120000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestAgencyMove : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void thereAndBackGivesIdenticalRows();
    void anAgencyIsNeverCopiedOverAnother_data();
    void anAgencyIsNeverCopiedOverAnother();
    void aCopyThatFailsLeavesNothingBehind_data();
    void aCopyThatFailsLeavesNothingBehind();
    void theCommandsMoveTheAgencyToTheServerAndBack();

private:
    // A database between the practice agency and its copy back: the test server's when
    // one is named, else a file.
    std::unique_ptr<DbConnection> middleDatabase();
    QString freshFile() const;

    QTemporaryDir m_root;
    QString m_practice; // the data folder of the practice agency
    QString m_practiceFile;
    test::ScriptedPrompter m_prompter;
    std::unique_ptr<AppEnvironment> m_serverSite; // names the test server in its site settings
    std::unique_ptr<test::TestServerDatabase> m_server;
    int m_files = 0;
};

void TestAgencyMove::initTestCase()
{
    m_practice = QDir(m_root.path()).filePath(QStringLiteral("practice"));
    makePracticeAgency(m_practice, QCoreApplication::applicationDirPath());
    m_practiceFile = QDir(m_practice).filePath(QStringLiteral("DATA/") + DataModule::databaseFileName());
    // A contact made and removed: the counter stands above the highest key held.
    DbConnection practice(m_practiceFile, makeSqliteDialect());
    // The later keyCounters comparisons pass only if a copy carries this counter over instead of
    // recomputing it from the rows left.
    practice.exec(QStringLiteral("INSERT INTO DVContct DEFAULT VALUES"));
    practice.exec(QStringLiteral("DELETE FROM DVContct WHERE ContactIdCode = (SELECT MAX(ContactIdCode) "
                                 "FROM DVContct)"));
}

QString TestAgencyMove::freshFile() const
{
    // Each call names a new file (copy0.db, copy1.db, ...) under the temporary root; the counter
    // is raised through const_cast because the method is const.
    return QDir(m_root.path()).filePath(QStringLiteral("copy%1.db").arg(const_cast<int&>(m_files)++));
}

std::unique_ptr<DbConnection> TestAgencyMove::middleDatabase()
{
    // Without a test server, each call gets a fresh SQLite file, so one test never sees another's
    // copy.
    if (!test::TestServerDatabase::wanted())
        return std::make_unique<DbConnection>(freshFile(), makeSqliteDialect());
    // The previous TestServerDatabase is destroyed before a new AppEnvironment is built in its own
    // numbered site folder.
    m_server.reset();
    m_serverSite = std::make_unique<AppEnvironment>(
        QCoreApplication::applicationDirPath(),
        QDir(m_root.path()).filePath(QStringLiteral("site%1").arg(m_files++)), m_prompter);
    m_server = std::make_unique<test::TestServerDatabase>(*m_serverSite);
    return std::make_unique<DbConnection>(m_server->server());
}

void TestAgencyMove::thereAndBackGivesIdenticalRows()
{
    DbConnection practice(m_practiceFile, makeSqliteDialect());
    const QStringList rows = allRows(practice);
    // More than 1000 rows shows the practice agency is populated, so an empty copy cannot pass by
    // matching an empty source.
    QVERIFY(rows.size() > 1000);
    std::unique_ptr<DbConnection> middle = middleDatabase();

    const AgencyCopy there = copyAgency(practice, *middle);
    QVERIFY(there.consistency.balanced());
    // The copy's own row count must agree with the rows read directly from the source.
    QCOMPARE(there.rows(), rows.size());
    QCOMPARE(allRows(*middle), rows);
    QCOMPARE(keyCounters(*middle), keyCounters(practice));

    const QString back = freshFile();
    // The second leg uses copyAgencyToFile, which reports its target in `to`.
    const AgencyCopy again = copyAgencyToFile(*middle, back);
    QVERIFY(again.consistency.balanced());
    QCOMPARE(again.to, back);
    DbConnection copied(back, makeSqliteDialect());
    QCOMPARE(allRows(copied), rows);
    QCOMPARE(keyCounters(copied), keyCounters(practice));
    // The copy's report lines must name the IvDetail table.
    QVERIFY(again.lines().join(QLatin1Char('\n')).contains(QStringLiteral("IvDetail")));
}

void TestAgencyMove::anAgencyIsNeverCopiedOverAnother_data()
{
    QTest::addColumn<bool>("toFile");
    QTest::newRow("into a database") << false;
    QTest::newRow("into a database file") << true;
}

void TestAgencyMove::anAgencyIsNeverCopiedOverAnother()
{
    QFETCH(bool, toFile);
    DbConnection practice(m_practiceFile, makeSqliteDialect());
    std::unique_ptr<DbConnection> middle = middleDatabase();
    // The first copy fills the middle database; the second attempt, whether into it again or from
    // it over the practice file, must throw and change neither side.
    copyAgency(practice, *middle);
    const QStringList held = allRows(*middle);
    if (toFile) {
        const QByteArray before = fileDigest(m_practiceFile);
        QVERIFY_THROWS_EXCEPTION(Error, copyAgencyToFile(*middle, m_practiceFile));
        // Equal digests show the practice file's bytes were not touched by the refused copy.
        QCOMPARE(fileDigest(m_practiceFile), before);
    } else {
        QVERIFY_THROWS_EXCEPTION(Error, copyAgency(practice, *middle));
        // A database already holding an agency gives a non-empty refusal text.
        QVERIFY(!agencyTargetRefusal(*middle).isEmpty());
    }
    QCOMPARE(allRows(*middle), held);
}

void TestAgencyMove::aCopyThatFailsLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("table");
    // One row per table made to refuse: the first table copied, one late in the copy, and
    // IvDetail.
    QTest::newRow("the first table") << "DVAgency";
    QTest::newRow("a table late in the copy") << "THistory";
    QTest::newRow("the items") << "IvDetail";
}

// The agency's tables made beforehand (as --database-setup leaves them), then one of
// them refuses its rows: the copy rolls back whole.
void TestAgencyMove::aCopyThatFailsLeavesNothingBehind()
{
    QFETCH(QString, table);
    DbConnection practice(m_practiceFile, makeSqliteDialect());
    std::unique_ptr<DbConnection> middle = middleDatabase();
    // The schema must exist before the copy so that refuseChanges can be set on `table`, refusing
    // every INSERT there with the text "no rows here".
    createAgencySchema(*middle);
    test::refuseChanges(*middle, QStringLiteral("refuse_copy"), QStringLiteral("INSERT"), table,
                        QStringLiteral("no rows here"));
    QVERIFY_THROWS_EXCEPTION(Error, copyAgency(practice, *middle));
    // After the throw, the target holds no rows and gives no refusal text, so a later copy into it
    // could go ahead.
    QCOMPARE(allRows(*middle), QStringList());
    QVERIFY(agencyTargetRefusal(*middle).isEmpty());
}

void TestAgencyMove::theCommandsMoveTheAgencyToTheServerAndBack()
{
    if (!test::TestServerDatabase::wanted())
        QSKIP("needs a PostgreSQL server: DV_TEST_PGSQL names none");
    // Called only to make the server site whose data folder the program is run on; the returned
    // connection is discarded.
    middleDatabase();
    const QString site = m_serverSite->applicationDataDirectory();

    const ProgramRun there = runProgram(site, {"--database-setup", "--copy-from", m_practice});
    QVERIFY2(there.exitCode == 0, there.err.constData());
    QVERIFY2(there.out.contains("The books balance"), there.out.constData());
    // The same setup and copy run a second time must end with exit code 1 because the server now
    // holds the agency.
    const ProgramRun refused = runProgram(site, {"--database-setup", "--copy-from", m_practice});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("already holds an agency"), refused.err.constData());

    const QString back = QDir(m_root.path()).filePath(QStringLiteral("back"));
    const ProgramRun again = runProgram(site, {"--copy-to-file", back});
    QVERIFY2(again.exitCode == 0, again.err.constData());
    DbConnection practice(m_practiceFile, makeSqliteDialect());
    // --copy-to-file wrote a new data folder; its database sits under DATA, as in the practice
    // agency.
    DbConnection copied(QDir(back).filePath(QStringLiteral("DATA/") + DataModule::databaseFileName()),
                        makeSqliteDialect());
    QCOMPARE(allRows(copied), allRows(practice));
}

QTEST_GUILESS_MAIN(TestAgencyMove)
#include "tst_agency_move.moc"
