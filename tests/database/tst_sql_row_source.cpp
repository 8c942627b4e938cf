/*
 * Checks SqlRowSource, which serves report rows from an SQL query, against the same rows held in
 * memory. initTestCase writes the sample series rows into a table in a temporary SQLite file once,
 * and each test then runs its own query on it. The layout test lays out one report from each
 * source and compares the texts of every page. The other tests probe which rows the source still
 * holds as it reads forward, and how it starts again after a rewind.
 */
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/sql_row_source.h"
#include "report/report_layout.h"
#include "report/sample_report.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
using namespace dv::report;

class SqlRowSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void layoutMatchesRowsInMemory_data();
    void layoutMatchesRowsInMemory();
    void readsForwardKeepingThreeRecords();
    void rewindReadsFromTheFirstAgain_data();
    void rewindReadsFromTheFirstAgain();

private:
    QSqlQuery query(const QString& sql) const;
    // Holds the database file for the whole run. It is declared before m_connection, so it is
    // destroyed after the connection closes.
    QTemporaryDir m_dir;
    std::unique_ptr<DbConnection> m_connection;
    // Three series of 60 rows each, 180 in all; the row indexes and counts in the tests below
    // follow from this.
    const QList<QVariantMap> m_rows = test::seriesRows({"Decals", "Plates", "Titles"}, 60);
};

void SqlRowSourceTest::initTestCase()
{
    m_connection = std::make_unique<DbConnection>(m_dir.filePath("rows.db"), makeSqliteDialect());
    QSqlDatabase db = m_connection->database();
    QSqlQuery create(db);
    QVERIFY(create.exec("CREATE TABLE IvMaster (IvDescription TEXT, IvRcvdDate TEXT, IvSerialBeg TEXT,"
                        " IvSerialEnd TEXT, IvCount INTEGER, IvAvailable INTEGER)"));
    // A single transaction covers all 180 inserts, which are committed together at the end.
    Transaction transaction(*m_connection);
    QSqlQuery insert(db);
    insert.prepare("INSERT INTO IvMaster VALUES (?, ?, ?, ?, ?, ?)");
    for (const QVariantMap& row : m_rows) {
        // Values are bound in the column order of the CREATE TABLE above, since the INSERT names
        // no columns.
        for (const QString& name : {field::IvDescription, field::IvRcvdDate, field::IvSerialBeg,
                                    field::IvSerialEnd, field::IvCount, field::IvAvailable})
            insert.addBindValue(row.value(name));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    transaction.commit();
}

void SqlRowSourceTest::cleanupTestCase()
{
    m_connection.reset();
}

QSqlQuery SqlRowSourceTest::query(const QString& sql) const
{
    QSqlQuery q(m_connection->database());
    // Forward-only, so each source is tested on a query that cannot step back by itself.
    q.setForwardOnly(true);
    if (!q.exec(sql))
        qFatal("%s", qPrintable(q.lastError().text()));
    return q;
}

void SqlRowSourceTest::layoutMatchesRowsInMemory_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("all") << "";
    QTest::newRow("one series") << "WHERE IvDescription = 'Plates'";
    // WHERE 0 selects no rows, so both sides lay out an empty report.
    QTest::newRow("none") << "WHERE 0";
}

void SqlRowSourceTest::layoutMatchesRowsInMemory()
{
    QFETCH(QString, where);
    QList<QVariantMap> expectedRows;
    // Only the three WHERE texts in the data are handled: empty keeps every row, the Plates one
    // keeps the Plates rows, and WHERE 0 keeps none.
    for (const QVariantMap& row : m_rows)
        if (where.isEmpty() || (where.contains("Plates") && row[field::IvDescription] == "Plates"))
            expectedRows.append(row);
    for (QVariantMap& row : expectedRows) // SQLite hands dates back as ISO text
        row[field::IvRcvdDate] = row[field::IvRcvdDate].toDate().toString(Qt::ISODate);

    // Both layouts get the same fixed time, so any time printed on the pages matches.
    const QDateTime at(QDate(2026, 3, 14), QTime(9, 26));
    Report fromSql = test::seriesSummaryReport({});
    fromSql.rows =
        std::make_shared<SqlRowSource>(query("SELECT * FROM IvMaster " + where + " ORDER BY rowid"));
    // The expected document is laid out from the filtered in-memory rows, and the actual one from
    // the SQL source over the same filter.
    const Document expected = layoutReport(test::seriesSummaryReport(expectedRows), at);
    const Document actual = layoutReport(fromSql, at);
    QCOMPARE(actual.pageCount(), expected.pageCount());
    for (int p = 0; p < actual.pageCount(); ++p)
        QCOMPARE(actual.pages[p].texts(), expected.pages[p].texts());
}

void SqlRowSourceTest::readsForwardKeepingThreeRecords()
{
    SqlRowSource source(query("SELECT IvSerialBeg FROM IvMaster ORDER BY rowid"));
    QVERIFY(source.hasRow(10));
    QCOMPARE(source.value(10, field::IvSerialBeg).toString(), "K2000");
    QCOMPARE(source.value(8, field::IvSerialBeg).toString(), "K1800");
    // Row 7 is three back from row 10 and has already been dropped, so it reads as invalid, while
    // row 8 is still held.
    QVERIFY(!source.value(7, field::IvSerialBeg).isValid());
    // An unknown field name also gives an invalid value rather than an error.
    QVERIFY(!source.value(10, "NoSuchField").isValid());
    // hasRow can jump ahead from row 10 to row 179, the last of the 180 rows.
    QVERIFY(source.hasRow(179));
    QVERIFY(!source.hasRow(180));
    QCOMPARE(source.value(179, field::IvSerialBeg).toString(), "K18900");
}

void SqlRowSourceTest::rewindReadsFromTheFirstAgain_data()
{
    QTest::addColumn<bool>("executedByCaller");
    QTest::newRow("query run by the source") << false;
    QTest::newRow("query run by the caller") << true;
}

void SqlRowSourceTest::rewindReadsFromTheFirstAgain()
{
    QFETCH(bool, executedByCaller);
    const QString sql = "SELECT IvSerialBeg FROM IvMaster WHERE IvDescription = ? ORDER BY rowid";
    std::unique_ptr<SqlRowSource> source;
    if (executedByCaller) {
        QSqlQuery q(m_connection->database());
        q.setForwardOnly(true);
        q.prepare(sql);
        q.addBindValue("Titles");
        QVERIFY(q.exec());
        source = std::make_unique<SqlRowSource>(std::move(q));
    } else {
        source = std::make_unique<SqlRowSource>(*m_connection, sql, QVariantList{"Titles"});
    }
    // The source can rewind both when it ran the query itself and when it was handed one the
    // caller already ran.
    QVERIFY(source->canRewind());
    QVERIFY(!source->hasRow(60));
    // Reading row 59 first moves the source past row 0, so the later read of row 0 depends on the
    // rewind.
    QCOMPARE(source->value(59, field::IvSerialBeg).toString(), "K18900");
    source->rewind();
    QCOMPARE(source->value(0, field::IvSerialBeg).toString(), "K13000");
    QVERIFY(source->hasRow(59));
    QVERIFY(!source->hasRow(60));
}

QTEST_MAIN(SqlRowSourceTest)
#include "tst_sql_row_source.moc"
