// The crash suite's state of an agency: two folders compare equal exactly when their
// rows and report files are equal, whatever order the rows are stored in.
#include "core/app_environment.h"
#include "crash/database_state.h"
#include "database/db_connection.h"
#include "database/sql_dialect.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace dv;
using namespace dv::crash;

namespace {

// Two rows in a small table, and one report file.
struct Folder
{
    // Each Folder has its own home, so before and after never share a database or a reports
    // folder.
    test::TempHome home;
    test::ScriptedPrompter prompter;
    AppEnvironment environment{QCoreApplication::applicationDirPath(), home.path(), prompter};
    // environment and db are declared after home because both are built from home.path().
    DbConnection db{home.path() + QStringLiteral("state.db"), makeSqliteDialect()};

    Folder()
    {
        // The table has no key column, so rows inserted in another order differ only in their row
        // ids.
        db.exec(QStringLiteral("CREATE TABLE Items (Serial TEXT, Stat TEXT)"));
        QDir().mkpath(environment.reportsFolder());
        // Every Folder starts with the same report, so only what a test changes afterwards can
        // differ.
        writeReport(QStringLiteral("DVINVShip"), "record\r\n");
    }
    void writeReport(const QString& name, const QByteArray& contents)
    {
        QFile file(environment.reportsFolder() + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    void insert(const QString& serial, const QVariant& status)
    {
        // A null QVariant binds SQL NULL, which is what the "empty" row compares against.
        db.exec(QStringLiteral("INSERT INTO Items (Serial, Stat) VALUES (?, ?)"), {serial, status});
    }
};

} // namespace

class TestDatabaseState : public QObject
{
    Q_OBJECT

private slots:
    void comparesRowsAndFiles_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("same");
        // Each row names a change made to `after` only; `same` says whether the two states must
        // still compare equal.
        QTest::newRow("rows stored in another order") << "reordered" << true;
        QTest::newRow("one value changed") << "value" << false;
        QTest::newRow("a row missing") << "missing" << false;
        QTest::newRow("empty text instead of NULL") << "empty" << false;
        QTest::newRow("a report file changed") << "file" << false;
        QTest::newRow("a report file added") << "new file" << false;
    }
    void comparesRowsAndFiles()
    {
        QFETCH(QString, change);
        QFETCH(bool, same);
        // before always holds K1 with status "A" and K2 with NULL.
        Folder before, after;
        before.insert(QStringLiteral("K1"), QStringLiteral("A"));
        before.insert(QStringLiteral("K2"), QVariant());
        if (change == QLatin1String("reordered")) {
            after.insert(QStringLiteral("K2"), QVariant());
            after.insert(QStringLiteral("K1"), QStringLiteral("A"));
        } else {
            // Only the "value" row changes K1's status, to "G".
            after.insert(QStringLiteral("K1"),
                         change == QLatin1String("value") ? QStringLiteral("G") : QStringLiteral("A"));
            // The "missing" row leaves K2 out, so Items has 1 row instead of 2 and the count
            // differs.
            if (change != QLatin1String("missing"))
                after.insert(QStringLiteral("K2"),
                             change == QLatin1String("empty") ? QVariant(QString("")) : QVariant());
        }
        if (change == QLatin1String("file"))
            after.writeReport(QStringLiteral("DVINVShip"), "record\r\nrecord\r\n");
        if (change == QLatin1String("new file"))
            after.writeReport(QStringLiteral("INVBatch.dv"), "line\r\n");
        const QStringList a = databaseState(before.db, before.environment);
        const QStringList b = databaseState(after.db, after.environment);
        // == also compares order, which holds because tables and files are sorted.
        QCOMPARE(a == b, same);
        QCOMPARE(stateDifferences(a, b).isEmpty(), same);
        // A state must survive being written as a line and read back.
        QCOMPARE(stateFromLine(stateLine(a)), a);
    }

    // The tables of one state with the files of another: a command whose tables
    // committed before its file step ran.
    void combinesTablesAndFiles()
    {
        // after has the row and the extra report, before has neither, and committed has only the
        // row. The tables of after joined with the files of before must therefore equal committed.
        Folder before, committed, after;
        for (Folder* folder : {&committed, &after})
            folder->insert(QStringLiteral("K1"), QStringLiteral("A"));
        after.writeReport(QStringLiteral("INVBatch.dv"), "line\r\n");
        QCOMPARE(combinedState(databaseState(after.db, after.environment),
                               databaseState(before.db, before.environment)),
                 databaseState(committed.db, committed.environment));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseState)
#include "tst_database_state.moc"
