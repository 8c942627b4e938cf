/*
 * Builds a small database file with a books fixture, damages the IvDetail table with SQL or by
 * overwriting the file, then checks that TableRepair's verify names the damage and that
 * rebuildIndexes, rebuildTable or rebuildAll bring the table back. The fixture's connection is
 * closed before each TableRepair is made, because the repair works on the file at the fixture's
 * path. Results go under the fixture's repair folder. Each test is skipped when the server
 * database is in use.
 */
#include "books_fixture.h"
#include "repair/table_repair.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace dv;

class TestTableRepair : public QObject
{
    Q_OBJECT

    // Two series with three items; the connection is closed so the repair works on the file.
    static void fillAndClose(test::BooksFixture& f)
    {
        // The three items are the three IvDetail records that soundTableVerifiesSound counts.
        const int series = f.addSeries(f.addTemplate(QStringLiteral("D")), QDate(2020, 1, 1), 3);
        for (int i = 0; i < 3; ++i)
            f.addItem(series, item_status::Available);
        f.close();
    }

private slots:
    void init()
    {
        if (test::TestServerDatabase::wanted())
            QSKIP("table files are rebuilt in a database file; the server keeps its tables itself");
    }

    void soundTableVerifiesSound()
    {
        test::BooksFixture f;
        fillAndClose(f);
        TableRepair repair(f.path(), f.repairFolder());
        const VerifyResult result = repair.verify(QStringLiteral("IvDetail"));
        QCOMPARE(result.status, VerifyStatus::Sound);
        QCOMPARE(repair.information(QStringLiteral("IvDetail")).records, 3);
        QCOMPARE(repair.information(QStringLiteral("IvDetail")).fields, 14);
    }

    void damageIsFoundAndMended_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("keptRows");
        // status is the verify status as an integer, and keptRows is how many of the three
        // IvDetail rows the rebuild keeps; status 1 takes the index rebuild and any other status
        // the full table rebuild.
        QTest::newRow("dropped index") << "DROP INDEX IvDetail_bySerial" << 1 << 3;
        // One row of three breaks its field's rules, so the rebuild keeps 2 and sets 1 aside.
        QTest::newRow("text longer than its field")
            << "UPDATE IvDetail SET IvSerial = 'WAYTOOLONGSERIAL' WHERE DetailIdCode = 2" << 2 << 2;
        QTest::newRow("number field holding text")
            << "UPDATE IvDetail SET IvMasterID = 'x' WHERE DetailIdCode = 1" << 2 << 2;
        // Dropping a column keeps every row: all 3 are kept and none rejected, so no rejected-rows
        // file is expected.
        QTest::newRow("altered definition") << "ALTER TABLE IvDetail DROP COLUMN IvPoliceID" << 3 << 3;
    }
    void damageIsFoundAndMended()
    {
        QFETCH(QString, damage);
        QFETCH(int, status);
        QFETCH(int, keptRows);
        test::BooksFixture f;
        f.db->exec(QStringLiteral("SELECT 1"));
        fillAndClose(f);
        // Reopening after the fill lets the damage go in through SQL on the written file; closing
        // again hands the file to the repair.
        f.reopen();
        f.db->exec(damage);
        f.close();
        TableRepair repair(f.path(), f.repairFolder());
        QCOMPARE(int(repair.verify(QStringLiteral("IvDetail")).status), status);
        if (status == 1) {
            QCOMPARE(repair.rebuildIndexes(QStringLiteral("IvDetail")),
                     QStringList{QStringLiteral("bySerial")});
        } else {
            const RebuildResult result = repair.rebuildTable(QStringLiteral("IvDetail"));
            // Example: for the over-long serial keptRows is 2, so rejected must be 1 and a
            // rejected-rows file must exist; with 3 kept, rejected is 0 and the file must not
            // exist.
            QCOMPARE(result.kept, keptRows);
            QCOMPARE(result.rejected, 3 - keptRows);
            QCOMPARE(QFile::exists(result.rejectedFile), keptRows < 3);
        }
        QCOMPARE(repair.verify(QStringLiteral("IvDetail")).status, VerifyStatus::Sound);
        // Whichever repair ran, the repair folder ends with exactly one file matching
        // AgencyDB-*.db.
        QCOMPARE(QDir(f.repairFolder()).entryList({QStringLiteral("AgencyDB-*.db")}).size(), 1);
    }

    void damagedFileCannotBeRebuilt_data()
    {
        QTest::addColumn<qint64>("truncateTo"); // -1: overwrite the header instead
        QTest::newRow("truncated mid-page") << qint64(3000);
        QTest::newRow("header overwritten") << qint64(-1);
    }
    void damagedFileCannotBeRebuilt()
    {
        QFETCH(qint64, truncateTo);
        test::BooksFixture f;
        fillAndClose(f);
        QFile file(f.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Truncating to 3000 bytes ends the file inside a page; the other row overwrites the first
        // 100 bytes in place and keeps the length.
        if (truncateTo >= 0)
            file.resize(truncateTo);
        else
            file.write(QByteArray(100, 'x'));
        file.close();
        TableRepair repair(f.path(), f.repairFolder());
        QCOMPARE(repair.verify(QStringLiteral("IvDetail")).status, VerifyStatus::FileDamaged);
        QVERIFY_THROWS_EXCEPTION(Error, repair.rebuildTable(QStringLiteral("IvDetail")));
        // A failed rebuild leaves nothing behind: the repair folder is either missing or empty.
        QVERIFY(!QDir(f.repairFolder()).exists() || QDir(f.repairFolder()).isEmpty());
        // rebuildAll does not throw on the damaged file; its last line carries the message, with a
        // carriage return between the two sentences.
        QCOMPARE(repair.rebuildAll().last(),
                 QStringLiteral("The table cannot be rebuilt.\rReload from backups."));
    }

    void rebuildAllMendsOnlyDamagedTablesAndKeepsOneCopy()
    {
        test::BooksFixture f;
        fillAndClose(f);
        f.reopen();
        f.db->exec(QStringLiteral("DROP INDEX IvDetail_bySerial"));
        // Every IvMaster row gets a clerk too long for its field, so the rebuild keeps none, and
        // the expected line counts one row left out.
        f.db->exec(QStringLiteral("UPDATE IvMaster SET IvClerk = 'FARTOOLONGCLERK'"));
        f.close();
        TableRepair repair(f.path(), f.repairFolder());
        const QStringList lines = repair.rebuildAll();
        // Only damaged tables are mended: IvDetail gets its index back, while an undamaged table
        // such as IvTplate is reported sound.
        QVERIFY(lines.contains(QStringLiteral("IvDetail: indexes rebuilt (bySerial remade).")));
        QVERIFY(lines.contains(QStringLiteral("IvTplate: sound.")));
        QVERIFY(lines.filter(QStringLiteral("IvMaster: rebuilt, 0 rows kept, 1 rows left out")).size() == 1);
        QCOMPARE(QDir(f.repairFolder()).entryList({QStringLiteral("AgencyDB-*.db")}).size(), 1);
        // After rebuildAll every table must verify with status 0 or 3 as integers; 3 is the status
        // the altered-definition row expects.
        for (const QString& table : TableRepair::tableNames())
            QVERIFY2(int(repair.verify(table).status) == 0 || int(repair.verify(table).status) == 3,
                     qPrintable(table));
    }
};

QTEST_GUILESS_MAIN(TestTableRepair)
#include "tst_table_repair.moc"
