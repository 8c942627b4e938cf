/*
 * Tests how DataModule sets up its database: a new data folder gets every schema table with its
 * indexes, and an existing file that cannot be a database is refused and left untouched. Older
 * tables gain the missing columns and indexes, and IvTplate.TXT is imported into the templates
 * table and exported back out. Some tests first build an older database through fx.connect()
 * inside a scope, so that raw connection is gone before fx.open() runs the setup. The helpers read
 * IvTplate with direct SQL in key order, so the imported rows compare line for line with the comma
 * text written to the file.
 */
#include "database/comma_text.h"
#include "database/data_module_fixture.h"
#include "database/field_names.h"
#include "database/schema.h"
#include "database/table_cursor.h"
#include "database/table_setup.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace dv;
using namespace dv::test;

// Registers the enum as a metatype so it can be a column of QTest data.
Q_DECLARE_METATYPE(dv::DatabaseFileError::Problem)

namespace {

// QVERIFY here only returns from this helper when the open fails. The calling test still fails,
// but it goes on running.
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
    // Drops the field and every index that uses it, then runs the create statements for the
    // connection's dialect, giving the table the shape an older installation had.
    TableDef def = tableDefinition(table);
    def.fields.removeIf([&](const FieldDef& f) { return f.name == missing; });
    def.indexes.removeIf([&](const IndexDef& i) { return i.fields.contains(missing); });
    for (const QString& s : createStatements(def, db.dialect()))
        db.exec(s);
}

QList<int> templateKeys(DbConnection& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT TemplateIdCode FROM IvTplate ORDER BY TemplateIdCode"));
    QList<int> keys;
    while (q.next())
        keys.append(q.value(0).toInt());
    return keys;
}

// An unreadable or missing file gives an empty array, the same as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each template's key and description, in stored order.
QStringList templateKeysAndDescriptions(DbConnection& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT TemplateIdCode, IvDescription FROM IvTplate "
                                         "ORDER BY TemplateIdCode"));
    QStringList rows;
    while (q.next())
        rows.append(QStringLiteral("%1 %2").arg(q.value(0).toInt()).arg(q.value(1).toString()));
    return rows;
}

// Reads the eight template fields after the key, with NULLs as empty strings, and formats each row
// with formatCommaText so it can be compared with the lines of an import file.
QStringList templateRows(DbConnection& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT IvDescription, IvType, IvTagType, IvTagCode, IvCounty, "
                                         "IvBeginTemplate, IvEndTemplate, IvRetired FROM IvTplate "
                                         "ORDER BY TemplateIdCode"));
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < 8; ++i)
            values.append(q.isNull(i) ? QString() : q.value(i).toString());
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
        // Opens without signing in, then opens every table group so that all schema tables exist
        // before they are checked.
        DataModule& dm = fx.open();
        QVERIFY(dm.openDealerTables());
        QVERIFY(dm.openInventoryTables());
        QVERIFY(dm.openDocTrackingTable());
        QVERIFY(dm.openTitlePrintTables());
        QVERIFY(dm.openTitleTables());
        DbConnection& db = dm.connection();
        for (const TableDef& table : schema()) {
            // Column names are compared through the fixture's catalog names, which are the forms
            // the database reports back.
            QCOMPARE(db.columnNames(table.name), fx.catalogNames(table.fieldNames()));
            QStringList expected;
            for (const IndexDef& index : table.indexes) {
                expected.append(physicalIndexName(table.name, index.name));
                QCOMPARE(db.dialect().indexFields(db.database(), expected.last()),
                         fx.indexCatalogNames(table.name, index.fields));
            }
            // The table's index list must equal exactly the schema's indexes, so an extra index
            // also fails.
            QCOMPARE(db.dialect().indexNames(db.database(), table.name), fx.catalogNames(expected));
        }
        QVERIFY(dm.dealers().isOpen());
        QVERIFY(dm.orderLines().isOpen());
        QVERIFY(!dm.groupItems().isOpen()); // named by the group, opened by its screen
        // A database file exists in the data folder only when the database is not on a server.
        QCOMPARE(QFile::exists(fx.databasePath()), !fx.onServer());
    }

    void unusableDataFolderIsAnError()
    {
        DataModuleFixture fx;
        if (fx.onServer())
            QSKIP("the agency's database is on a server, not in the data folder");
        // A folder where the database file belongs must make open throw rather than start a new
        // agency.
        QDir().mkpath(fx.databasePath()); // a folder where the database file belongs
        QVERIFY_THROWS_EXCEPTION(Error, fx.open());
    }

    void newDatabaseFileIsWholeFromTheStart()
    {
        DataModuleFixture fx;
        if (fx.onServer())
            QSKIP("the agency's database is on a server, not in the data folder");
        fx.open();
        // Reset ends the module without a sign-in. The file must already begin with the dialect's
        // 16-byte signature, and the second open must accept it.
        fx.dm.reset(); // started and ended without a sign-in
        const QByteArray content = readFile(fx.databasePath());
        QVERIFY(content.startsWith(makeSqliteDialect()->fileSignature()));
        QCOMPARE(makeSqliteDialect()->fileSignature().size(), 16);
        fx.open(); // the next start opens it
    }

    void unusableDatabaseFileIsLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode"); // permissions of the file; 0 when unreadable
        QTest::addColumn<DatabaseFileError::Problem>("problem");
        QTest::addColumn<QString>("says");
        QByteArray random(8192, Qt::Uninitialized);
        // A fixed seed makes the random bytes the same on each run. The 8192 bytes are filled as
        // 2048 quint32 values.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        QTest::newRow("empty") << QByteArray() << 0600 << DatabaseFileError::Problem::Empty
                               << "is empty (0 bytes).";
        QTest::newRow("random bytes")
            << random << 0600 << DatabaseFileError::Problem::NotADatabase << "is not a database file.";
        QTest::newRow("short text") << QByteArray("SQLite") << 0600
                                    << DatabaseFileError::Problem::NotADatabase << "is not a database file.";
        // A header that looks valid, but with mode 0, so the only problem can be reading it.
        QTest::newRow("unreadable") << QByteArray("SQLite format 3\0xxxx", 20) << 0
                                    << DatabaseFileError::Problem::Unreadable
                                    << "cannot be read: Permission denied.";
    }
    // Only a missing database file starts a new agency: an existing one that cannot
    // be the database is reported with what to do, and neither opened nor changed.
    void unusableDatabaseFileIsLeftUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(DatabaseFileError::Problem, problem);
        QFETCH(QString, says);
        if (mode == 0)
            DV_RUN_UNPRIVILEGED_IF_ROOT();
        DataModuleFixture fx;
        if (fx.onServer())
            QSKIP("the agency's database is on a server, not in the data folder");
        QDir().mkpath(fx.environment.dataFolder());
        writeFile(fx.databasePath(), content);
        QFile file(fx.databasePath());
        QVERIFY(file.setPermissions(mode == 0 ? QFileDevice::Permissions()
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // The modification time is taken before opening so the comparison below can show that the
        // file was not written.
        const QDateTime modified = QFileInfo(file).lastModified();
        try {
            fx.open();
            QFAIL("the file was opened");
        } catch (const DatabaseFileError& e) {
            QCOMPARE(e.problem(), problem);
            QCOMPARE(e.message(),
                     "The agency database " + QDir::toNativeSeparators(fx.databasePath()) + " " + says +
                         "\rIt has been left as it is. To go on, either\r"
                         "- move it out of that folder, and the next start begins a new, empty agency, or\r"
                         "- put back AgencyDB.db from a backup archive.\r"
                         "The program will now close.");
        }
        // Permissions are given back first so the file can be read for the comparison and removed
        // afterwards.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readFile(fx.databasePath()), content);
        QCOMPARE(QFileInfo(file).lastModified(), modified);
        // No other file may appear next to the database, so opening must not create any companion
        // file either.
        QCOMPARE(QDir(fx.environment.dataFolder()).entryList(QDir::Files), QStringList{"AgencyDB.db"});
    }

    void olderDatabaseIsUpgraded()
    {
        DataModuleFixture fx;
        {
            // The raw connection lives only in this scope, so it is closed before fx.open() runs
            // the upgrade.
            const auto connection = fx.connect();
            DbConnection& db = *connection;
            createOldShape(db, QStringLiteral("IvTplate"), field::IvRetired);
            createOldShape(db, QStringLiteral("DVDealer"), field::DealerStatus);
            db.exec(QStringLiteral("INSERT INTO IvTplate (IvDescription) VALUES ('Plates')"));
            // Until the upgrade runs (or when it fails), views read the missing field as blank.
            TableCursor dealers(db, QStringLiteral("dealers"), QStringLiteral("DVDealer"));
            QVERIFY(dealers.open());
            dealers.insert({{field::Name, "Ace"}});
            QCOMPARE(dealers.value(field::Name).toString(), QStringLiteral("Ace"));
            QCOMPARE(dealers.value(field::DealerStatus).toString(), QString());
        }
        DataModule& dm = fx.open();
        DbConnection& db = dm.connection();
        // The upgrade adds IvRetired as the last column of IvTplate and creates the index that
        // uses it.
        QCOMPARE(db.columnNames(QStringLiteral("IvTplate")).last(),
                 fx.catalogNames({field::IvRetired}).first());
        QCOMPARE(db.dialect().indexFields(db.database(), QStringLiteral("IvTplate_byIvRetiredIvDescription")),
                 fx.indexCatalogNames("IvTplate", {field::IvRetired, field::IvDescription}));
        // DVDealer is not upgraded at startup. Its missing column is added only when the dealer
        // tables are opened.
        QVERIFY(
            !db.columnNames(QStringLiteral("DVDealer")).contains(field::DealerStatus, Qt::CaseInsensitive));
        QVERIFY(dm.openDealerTables());
        QCOMPARE(db.columnNames(QStringLiteral("DVDealer")),
                 fx.catalogNames(tableDefinition(QStringLiteral("DVDealer")).fieldNames()));
        // The row inserted before the upgrade keeps its description, and every other field,
        // IvRetired included, reads as empty.
        QCOMPARE(templateRows(db), QStringList{"Plates,,,,,,,"});
    }

    void indexesMissingFromAnOlderDatabaseAreAdded()
    {
        DataModuleFixture fx;
        {
            const auto connection = fx.connect();
            DbConnection& db = *connection;
            for (const QString& statement : createStatements(tableDefinition("IvDetail"), db.dialect()))
                db.exec(statement);
            // Only this one index is dropped. Opening the inventory tables must create it again
            // with the same fields.
            db.exec(QStringLiteral("DROP INDEX IvDetail_byMasterIDStat"));
        }
        DataModule& dm = fx.open();
        QVERIFY(dm.openInventoryTables());
        DbConnection& db = dm.connection();
        QCOMPARE(db.dialect().indexFields(db.database(), QStringLiteral("IvDetail_byMasterIDStat")),
                 fx.indexCatalogNames("IvDetail", {field::IvMasterID, field::IvStat}));
    }

    void failedRetiredUpgradeEndsStartUpAndLeavesTheDatabase()
    {
        DataModuleFixture fx;
        {
            const auto connection = fx.connect();
            DbConnection& db = *connection;
            createOldShape(db, QStringLiteral("IvTplate"), field::IvRetired);
            // Something else already holds the index's name, so the upgrade cannot finish.
            db.exec(QStringLiteral("CREATE TABLE Other (x INTEGER)"));
            db.exec(QStringLiteral("CREATE INDEX IvTplate_byIvRetiredIvDescription ON Other (x)"));
        }
        // Open must fail, and the check below shows that IvRetired was not added, so the failed
        // upgrade left the table as it was.
        QVERIFY_THROWS_EXCEPTION(Error, fx.open());
        const auto connection = fx.connect();
        DbConnection& db = *connection;
        QVERIFY(!db.columnNames(QStringLiteral("IvTplate")).contains(field::IvRetired, Qt::CaseInsensitive));
    }

    void templateImportRoundTripsAndRenamesTheFile()
    {
        DataModuleFixture fx;
        const QString folder = fx.environment.tablesExportFolder();
        const QStringList lines{
            formatCommaText({"Passenger \"Std\" Plate", "S", "PC", "12345", "7", "AAA000", "ZZZ999", ""}),
            formatCommaText({"Decal, yearly", "Q", "DC", "", "", "N/A", "N/A", "Y"}),
            formatCommaText({"", "", "", "", "", "", "", ""})};
        // Lines are joined with LF while the file ends with CRLF, so the import accepts either
        // ending.
        writeFile(folder + "IvTplate.TXT", lines.join('\n').toLocal8Bit() + "\r\n");
        // A stale .old file is in the way. After the import it holds the imported file, because
        // its content then starts with the first imported line.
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
        dm.allTemplates().insert({{field::IvDescription, "Dropped by the next import"}});
        dm.closeInventoryTables();
        QVERIFY(dm.openInventoryTables());
        QCOMPARE(templateRows(dm.connection()), lines);
        QCOMPARE(templateKeys(dm.connection()), keys);
        QVERIFY(!QFile::exists(folder + "IvTplate.TXT"));

        // A file with a new template and without an old one: the new one gets a key
        // never used before, the one left out is gone.
        const int highest = keys.last();
        // A file with only the second template plus a new one. The second keeps its key, and the
        // first is gone.
        writeFile(folder + "IvTplate.TXT",
                  (lines[1] + "\n" + formatCommaText({"Trailer Plate", "D"})).toLocal8Bit());
        dm.closeInventoryTables();
        QVERIFY(dm.openInventoryTables());
        const QList<int> after = templateKeys(dm.connection());
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.first(), keys[1]);
        // The new key must be above highest + 1, so it cannot take a key already used, including
        // the key of the template the previous import dropped.
        QVERIFY(after.last() > highest + 1);
    }

    void exportedTemplatesImportBackUnchanged_data()
    {
        // The eight fields after the key: description, type, tag type, tag code,
        // county, begin and end template, retired flag.
        QTest::addColumn<QStringList>("values");
        QTest::newRow("quotes and commas")
            << QStringList{"\"BIG\", \"SMALL\" PLATES", "D", "P\"", "Q,1", "3", "a\"9,", "\"", "N"};
        QTest::newRow("line feed") << QStringList{"PASSENGER\nPLATE", "D", "P", "PA", "", "a99", "z99", ""};
        QTest::newRow("carriage return") << QStringList{"PASSENGER\rPLATE", "D", "P", "PA", "", "", "", ""};
        QTest::newRow("CR LF") << QStringList{"PASSENGER\r\nPLATE", "D", "\r\n", "PA", "", "", "", ""};
        QTest::newRow("breaks at either end") << QStringList{"\nPLATE\r", "\n", "\r", "\r\n", "", "", "", ""};
        QTest::newRow("not ASCII") << QStringList{
            "Zoë’s “Ñandú” plates — €5", "D", "é", "ÅÅ", "", "", "", ""};
        QTest::newRow("empty fields") << QStringList{"X", "", "", "", "", "", "", ""};
        QTest::newRow("all empty") << QStringList{"", "", "", "", "", "", "", ""};
        QTest::newRow("spaces at either end")
            << QStringList{"  PLATE  ", " ", " T", "PA ", "", " a99", "z99 ", " "};
        QTest::newRow("tab and control") << QStringList{"A\tB\x01C\x7f", "D", "\t", "", "12", "", "", ""};
    }
    // Whatever a template holds, the export writes it so that the import reads it
    // back as it was, and keeps its key.
    void exportedTemplatesImportBackUnchanged()
    {
        QFETCH(QStringList, values);
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        DbConnection& db = dm.connection();
        // The key column is skipped, so the eight values line up with the eight fields after it.
        const QStringList fields = tableDefinition(QStringLiteral("IvTplate")).fieldNames().mid(1);
        QVariantMap row;
        for (qsizetype i = 0; i < fields.size(); ++i)
            row.insert(fields[i], values[i]);
        // Neighbouring rows before and after make sure a value with breaks, quotes or commas
        // cannot spill into another template on the way back.
        dm.allTemplates().insert({{field::IvDescription, "FIRST"}, {field::IvTagCode, "1"}});
        dm.allTemplates().insert(row);
        dm.allTemplates().insert({{field::IvDescription, "LAST"}, {field::IvTagCode, "2"}});
        const QStringList before = templateRows(db);
        const QList<int> keys = templateKeys(db);

        exportTemplates(db, fx.environment.tablesExportFolder());
        dm.closeInventoryTables();
        QVERIFY(dm.openInventoryTables());
        QCOMPARE(templateRows(db), before);
        QCOMPARE(templateKeys(db), keys);
        // The import leaves the exported file behind under the .old name.
        QVERIFY(QFile::exists(fx.environment.tablesExportFolder() + "IvTplate.old"));
    }

    void importKeepsTemplatesStillInUse_data()
    {
        // The stored templates: 1 PLATE (tag code PL, a series uses it), 2 DECAL (DC,
        // unused), 3 TITLE (TT, a title series uses it), 4 ORDERED (OR, an order line
        // uses it).
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("after"); // key and description, in stored order
        QTest::addColumn<QStringList>("kept");
        // An empty or blank file lists no template, so only DECAL, which nothing uses, is removed.
        // The three used templates are kept and reported.
        QTest::newRow("empty file") << QByteArray() << QStringList{"1 PLATE", "3 TITLE", "4 ORDERED"}
                                    << QStringList{"PLATE", "TITLE", "ORDERED"};
        QTest::newRow("blank lines only")
            << QByteArray("\r\n\r\n") << QStringList{"1 PLATE", "3 TITLE", "4 ORDERED"}
            << QStringList{"PLATE", "TITLE", "ORDERED"};
        QTest::newRow("every template again")
            << QByteArray("TITLE,,,TT\nORDERED,,,OR\nPLATE,,,PL\nDECAL,,,DC\n")
            << QStringList{"1 PLATE", "2 DECAL", "3 TITLE", "4 ORDERED"} << QStringList();
        // A template found again by its tag code keeps its key and takes the new description,
        // trailing space included, so nothing is reported.
        QTest::newRow("description changed, same tag code")
            << QByteArray("\"PLATE \",,,PL\nPASSENGER TITLE,,,TT\nORDERED,,,OR\n")
            << QStringList{"1 PLATE ", "3 PASSENGER TITLE", "4 ORDERED"} << QStringList();
        // PLATES under a new tag code gets a new key, 5. PLATE is no longer listed but a series
        // uses it, so it is kept and reported.
        QTest::newRow("description and tag code changed")
            << QByteArray("PLATES,,,PS\nTITLE,,,TT\nORDERED,,,OR\nDECAL,,,DC\n")
            << QStringList{"1 PLATE", "2 DECAL", "3 TITLE", "4 ORDERED", "5 PLATES"} << QStringList{"PLATE"};
        QTest::newRow("unused template left out")
            << QByteArray("PLATE,,,PL\nTITLE,,,TT\nORDERED,,,OR\n")
            << QStringList{"1 PLATE", "3 TITLE", "4 ORDERED"} << QStringList();
    }
    // A template that series, title forms or order lines still use is never removed
    // by the import: it stays with its key, and the sign-in is told which were kept.
    void importKeepsTemplatesStillInUse()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, after);
        QFETCH(QStringList, kept);
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        QVERIFY(dm.openTitleTables());
        // Inserted into a new table, the four templates take keys 1 to 4, which the series, title
        // series and order line below point at.
        for (const auto& [description, tagCode] :
             {std::pair{"PLATE", "PL"}, {"DECAL", "DC"}, {"TITLE", "TT"}, {"ORDERED", "OR"}})
            dm.allTemplates().insert({{field::IvDescription, description}, {field::IvTagCode, tagCode}});
        dm.series().insert({{field::TemplateID, 1}, {field::IvSerialBeg, "A0001"}});
        dm.titleSeries().insert({{field::TemplateID, 3}, {field::IvSerialBeg, "T0001"}});
        dm.orderLines().insert({{field::IvTemplateID, 4}, {field::POnum, "P1"}});
        dm.closeInventoryTables();

        writeFile(fx.environment.tablesExportFolder() + "IvTplate.TXT", file);
        // The spy is connected after the file is written and before the open that runs the import.
        // templatesKept must fire once when any template was kept, and never otherwise.
        QSignalSpy reported(&dm, &DataModule::templatesKept);
        QVERIFY(dm.openInventoryTables());
        QCOMPARE(templateKeysAndDescriptions(dm.connection()), after);
        if (kept.isEmpty()) {
            QCOMPARE(reported.count(), 0);
        } else {
            QCOMPARE(reported.count(), 1);
            QCOMPARE(reported.first().first().toString(), keptTemplatesMessage(kept));
        }
    }

    void keptTemplatesMessageNamesThem()
    {
        // The kept names are joined with carriage returns between the fixed sentences.
        QCOMPARE(keptTemplatesMessage({"PLATE", "TITLE"}),
                 QStringLiteral("IvTplate.TXT no longer lists these templates, but series, title forms or "
                                "orders still use them, so they were kept:\rPLATE\rTITLE\rRetire them on the "
                                "Inventory Templates screen when they are no longer needed."));
    }

    void malformedTemplateLineLeavesTheTable_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The text the error must contain: the file and line for a malformed line, or the field
        // name for a value that is not a number or is too wide.
        QTest::addColumn<QString>("where");
        QTest::newRow("open quote") << QByteArray("Plates,S\n\"Decals,Q\n") << "IvTplate.TXT, line 2";
        QTest::newRow("too many values") << QByteArray("a,b,c,d,1,f,g,h,i\n") << "IvTplate.TXT, line 1";
        QTest::newRow("county not a number") << QByteArray("Plates,S,PC,X,seven\n") << field::IvCounty;
        QTest::newRow("too wide") << QByteArray("Plates,SS\n") << field::IvType;
    }
    void malformedTemplateLineLeavesTheTable()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, where);
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        dm.allTemplates().insert({{field::IvDescription, "Kept"}});
        dm.closeInventoryTables();
        const QString file = fx.environment.tablesExportFolder() + "IvTplate.TXT";
        writeFile(file, content);
        try {
            dm.openInventoryTables();
            QFAIL("the import did not fail");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(where), qPrintable(e.message()));
        }
        // The stored template stays as it was, and the file is left in place so it can be
        // corrected.
        QCOMPARE(templateRows(dm.connection()), QStringList{"Kept,,,,,,,"});
        QVERIFY(QFile::exists(file));
    }

    void widthsAreEnforcedOnSave()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        try {
            // The refused name is one character over the 35 allowed. The message must start with
            // the field name and its limit, and no row may be saved.
            dm.dealers().insert({{field::Name, QString(36, 'N')}, {field::City, "Ashford"}});
            QFAIL("a 36-character name was saved");
        } catch (const Error& e) {
            QVERIFY2(e.message().startsWith("Name holds at most 35 characters"), qPrintable(e.message()));
        }
        QCOMPARE(dm.dealers().rowCount(), 0);
        dm.dealers().insert({{field::Name, QString(35, 'N')}});
        QCOMPARE(dm.dealers().rowCount(), 1);
        // Setting the key field on insert is refused.
        QVERIFY_THROWS_EXCEPTION(Error, dm.dealers().insert({{field::DealerIdCode, 5}, {field::Name, "X"}}));
    }

    void packErrors()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        try {
            // The title series view is not open at this point, so packing it fails with the
            // closed-view message.
            dm.pack(dm.titleSeries());
            QFAIL("a closed view was packed");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Table must be opened to pack"));
        }
        try {
            // Inside runCommand the pack is refused because the table is not held exclusively.
            // Outside a command it succeeds, and the view is open again afterwards.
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
