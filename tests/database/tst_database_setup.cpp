#include "database/comma_text.h"
#include "database/data_module_fixture.h"
#include "database/schema.h"
#include "database/table_cursor.h"
#include "database/table_setup.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace dv;
using namespace dv::test;

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Creates `table` as an older installation had it: without `missing`, and without
// the indexes on it.
void createOldShape(DbConnection& db, const QString& table, const QString& missing)
{
    TableDef def = tableDefinition(table);
    def.fields.removeIf([&](const FieldDef& f) { return f.name == missing; });
    def.indexes.removeIf([&](const IndexDef& i) { return i.fields.contains(missing); });
    for (const QString& s : createStatements(def, db.dialect()))
        db.exec(s);
}

QList<int> templateKeys(DbConnection& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT TemplateIdCode FROM \"IvTplate\" ORDER BY TemplateIdCode"));
    QList<int> keys;
    while (q.next())
        keys.append(q.value(0).toInt());
    return keys;
}

QStringList templateRows(DbConnection& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT IvDescription, IvType, IvTagType, IvTagCode, IvCounty, "
                                         "IvBeginTemplate, IvEndTemplate, IvRetired FROM \"IvTplate\" "
                                         "ORDER BY TemplateIdCode"));
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < 8; ++i)
            values.append(q.value(i).toString());
        rows.append(formatCommaText(values));
    }
    return rows;
}

} // namespace

class TestDatabaseSetup : public QObject
{
    Q_OBJECT

private slots:
    void newFolderGetsEveryTableWithItsIndexes()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.open();
        QVERIFY(dm.openDealerTables());
        QVERIFY(dm.openInventoryTables());
        QVERIFY(dm.openDocTrackingTable());
        QVERIFY(dm.openTitlePrintTables());
        QVERIFY(dm.openTitleTables());
        DbConnection& db = dm.connection();
        for (const TableDef& table : schema()) {
            QCOMPARE(db.columnNames(table.name), table.fieldNames());
            QStringList expected;
            for (const IndexDef& index : table.indexes) {
                expected.append(physicalIndexName(table.name, index.name));
                QCOMPARE(db.dialect().indexFields(db.database(), expected.last()), index.fields);
            }
            QCOMPARE(db.dialect().indexNames(db.database(), table.name), expected);
        }
        QVERIFY(dm.dealers().isOpen());
        QVERIFY(dm.orderLines().isOpen());
        QVERIFY(!dm.groupItems().isOpen()); // named by the group, opened by its screen
        QVERIFY(QFile::exists(fx.databasePath()));
    }

    void unusableDataFolderIsAnError()
    {
        DataModuleFixture fx;
        QDir().mkpath(fx.databasePath()); // a folder where the database file belongs
        QVERIFY_THROWS_EXCEPTION(Error, fx.open());
    }

    void olderDatabaseIsUpgraded()
    {
        DataModuleFixture fx;
        {
            DbConnection db(fx.databasePath(), makeSqliteDialect());
            createOldShape(db, QStringLiteral("IvTplate"), QStringLiteral("IvRetired"));
            createOldShape(db, QStringLiteral("DVDealer"), QStringLiteral("DealerStatus"));
            db.exec(QStringLiteral("INSERT INTO \"IvTplate\" (IvDescription) VALUES ('Plates')"));
            // Until the upgrade runs (or when it fails), views read the missing field as blank.
            TableCursor dealers(db, QStringLiteral("dealers"), QStringLiteral("DVDealer"));
            QVERIFY(dealers.open());
            dealers.insert({{"Name", "Ace"}});
            QCOMPARE(dealers.value("Name").toString(), QStringLiteral("Ace"));
            QCOMPARE(dealers.value("DealerStatus").toString(), QString());
        }
        DataModule& dm = fx.open();
        DbConnection& db = dm.connection();
        QCOMPARE(db.columnNames(QStringLiteral("IvTplate")).last(), QStringLiteral("IvRetired"));
        QCOMPARE(db.dialect().indexFields(db.database(), QStringLiteral("IvTplate_byIvRetiredIvDescription")),
                 (QStringList{"IvRetired", "IvDescription"}));
        QVERIFY(!db.columnNames(QStringLiteral("DVDealer")).contains(QStringLiteral("DealerStatus")));
        QVERIFY(dm.openDealerTables());
        QCOMPARE(db.columnNames(QStringLiteral("DVDealer")),
                 tableDefinition(QStringLiteral("DVDealer")).fieldNames());
        QCOMPARE(templateRows(db), QStringList{"Plates,,,,,,,"});
    }

    void indexesMissingFromAnOlderDatabaseAreAdded()
    {
        DataModuleFixture fx;
        {
            DbConnection db(fx.databasePath(), makeSqliteDialect());
            for (const QString& statement : createStatements(tableDefinition("IvDetail"), db.dialect()))
                db.exec(statement);
            db.exec(QStringLiteral("DROP INDEX IvDetail_byMasterIDStat"));
        }
        DataModule& dm = fx.open();
        QVERIFY(dm.openInventoryTables());
        DbConnection& db = dm.connection();
        QCOMPARE(db.dialect().indexFields(db.database(), QStringLiteral("IvDetail_byMasterIDStat")),
                 (QStringList{"IvMasterID", "IvStat"}));
    }

    void failedRetiredUpgradeEndsStartUpAndLeavesTheDatabase()
    {
        DataModuleFixture fx;
        {
            DbConnection db(fx.databasePath(), makeSqliteDialect());
            createOldShape(db, QStringLiteral("IvTplate"), QStringLiteral("IvRetired"));
            // Something else already holds the index's name, so the upgrade cannot finish.
            db.exec(QStringLiteral("CREATE TABLE Other (x INTEGER)"));
            db.exec(QStringLiteral("CREATE INDEX IvTplate_byIvRetiredIvDescription ON Other (x)"));
        }
        QVERIFY_THROWS_EXCEPTION(Error, fx.open());
        DbConnection db(fx.databasePath(), makeSqliteDialect());
        QVERIFY(!db.columnNames(QStringLiteral("IvTplate")).contains(QStringLiteral("IvRetired")));
    }

    void templateImportRoundTripsAndRenamesTheFile()
    {
        DataModuleFixture fx;
        const QString folder = fx.environment.tablesExportFolder();
        const QStringList lines{
            formatCommaText({"Passenger \"Std\" Plate", "S", "PC", "12345", "7", "AAA000", "ZZZ999", ""}),
            formatCommaText({"Decal, yearly", "Q", "DC", "", "", "N/A", "N/A", "Y"}),
            formatCommaText({"", "", "", "", "", "", "", ""})};
        writeFile(folder + "IvTplate.TXT", lines.join('\n').toLocal8Bit() + "\r\n");
        writeFile(folder + "IvTplate.old", "stale");
        DataModule& dm = fx.openSignedIn();
        QCOMPARE(templateRows(dm.connection()), lines);
        QVERIFY(!QFile::exists(folder + "IvTplate.TXT"));
        QFile old(folder + "IvTplate.old");
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.readAll().startsWith("\"Passenger"));

        // The next sign-in finds no file and keeps the templates.
        dm.closeInventoryTables();
        QVERIFY(dm.openInventoryTables());
        QCOMPARE(templateRows(dm.connection()), lines);

        // What the export writes, the import reads back unchanged, and every template
        // it names again keeps its key (series point at it by that key).
        const QList<int> keys = templateKeys(dm.connection());
        exportTemplates(dm.connection(), folder);
        dm.allTemplates().insert({{"IvDescription", "Dropped by the next import"}});
        dm.closeInventoryTables();
        QVERIFY(dm.openInventoryTables());
        QCOMPARE(templateRows(dm.connection()), lines);
        QCOMPARE(templateKeys(dm.connection()), keys);
        QVERIFY(!QFile::exists(folder + "IvTplate.TXT"));

        // A file with a new template and without an old one: the new one gets a key
        // never used before, the one left out is gone.
        const int highest = keys.last();
        writeFile(folder + "IvTplate.TXT",
                  (lines[1] + "\n" + formatCommaText({"Trailer Plate", "D"})).toLocal8Bit());
        dm.closeInventoryTables();
        QVERIFY(dm.openInventoryTables());
        const QList<int> after = templateKeys(dm.connection());
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.first(), keys[1]);
        QVERIFY(after.last() > highest + 1);
    }

    void malformedTemplateLineLeavesTheTable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("where");
        QTest::newRow("open quote") << QByteArray("Plates,S\n\"Decals,Q\n") << "IvTplate.TXT, line 2";
        QTest::newRow("too many values") << QByteArray("a,b,c,d,1,f,g,h,i\n") << "IvTplate.TXT, line 1";
        QTest::newRow("county not a number") << QByteArray("Plates,S,PC,X,seven\n") << "IvCounty";
        QTest::newRow("too wide") << QByteArray("Plates,SS\n") << "IvType";
    }
    void malformedTemplateLineLeavesTheTable()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, where);
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        dm.allTemplates().insert({{"IvDescription", "Kept"}});
        dm.closeInventoryTables();
        const QString file = fx.environment.tablesExportFolder() + "IvTplate.TXT";
        writeFile(file, content);
        try {
            dm.openInventoryTables();
            QFAIL("the import did not fail");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(where), qPrintable(e.message()));
        }
        QCOMPARE(templateRows(dm.connection()), QStringList{"Kept,,,,,,,"});
        QVERIFY(QFile::exists(file));
    }

    void widthsAreEnforcedOnSave()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        try {
            dm.dealers().insert({{"Name", QString(36, 'N')}, {"City", "Ashford"}});
            QFAIL("a 36-character name was saved");
        } catch (const Error& e) {
            QVERIFY2(e.message().startsWith("Name holds at most 35 characters"), qPrintable(e.message()));
        }
        QCOMPARE(dm.dealers().rowCount(), 0);
        dm.dealers().insert({{"Name", QString(35, 'N')}});
        QCOMPARE(dm.dealers().rowCount(), 1);
        QVERIFY_THROWS_EXCEPTION(Error, dm.dealers().insert({{"DealerIdCode", 5}, {"Name", "X"}}));
    }

    void packErrors()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        try {
            dm.pack(dm.titleSeries());
            QFAIL("a closed view was packed");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Table must be opened to pack"));
        }
        try {
            dm.runCommand([&] { dm.pack(dm.items()); });
            QFAIL("packed inside a transaction");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Table must be opened exclusively to pack"));
        }
        dm.pack(dm.items());
        QVERIFY(dm.items().isOpen());
    }
};

QTEST_GUILESS_MAIN(TestDatabaseSetup)
#include "tst_database_setup.moc"
