/*
 * Checks and mends the tables of an SQLite database file one at a time, against the schema's
 * definition of each. verify opens the file lazily through db(), which rechecks the header on each
 * call. It gathers problems about columns, indexes, rule-breaking rows and SQLite's own check, and
 * the worst problem code sets the status. Both rebuilds first take a safety copy, which closes the
 * connection, then reopen the file and work inside runInTransaction. rebuildAll runs verify and
 * then the fitting rebuild for each table, sharing one safety copy across the run.
 */
#include "repair/table_repair.h"

#include "core/clock.h"
#include "core/errors.h"
#include "database/db_connection.h"
#include "database/schema.h"
#include "repair/safety_copy.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>
#include <QTextStream>

namespace dv {

namespace {

// The SQLite header is this many bytes; fileHeaderSound rejects any file shorter than that.
constexpr int headerSize = 100;

// One column as compared between the schema and the stored table: its name, its declared type text
// and whether it is part of the primary key.
struct Column
{
    QString name, type;
    bool key = false;
};

// The schema's columns in declaration order. Only an AutoInc field counts as a key, matching how
// actualColumns reads pk. Types come from the dialect, so the comparison is against the dialect's
// type text.
QList<Column> expectedColumns(const TableDef& def, const SqlDialect& dialect)
{
    QList<Column> out;
    for (const FieldDef& f : def.fields)
        out.append({f.name, dialect.columnType(f.type, f.width), f.type == FieldType::AutoInc});
    return out;
}

QList<Column> actualColumns(const DbConnection& db, const QString& table)
{
    QList<Column> out;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() > 0});
    return out;
}

// Renders columns for the verify message as name, type and " key" for key columns, joined by
// commas.
QString describe(const QList<Column>& columns)
{
    QStringList parts;
    for (const Column& c : columns)
        parts.append(c.name + QLatin1Char(' ') + c.type + (c.key ? QStringLiteral(" key") : QString()));
    return parts.join(QStringLiteral(", "));
}

// Columns match only if the counts are equal and, position by position, the names and types are
// equal ignoring case and the key flags agree. A reordered column therefore makes the tables
// differ.
bool sameColumns(const QList<Column>& a, const QList<Column>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].name.compare(b[i].name, Qt::CaseInsensitive) != 0 ||
            a[i].type.compare(b[i].type, Qt::CaseInsensitive) != 0 || a[i].key != b[i].key)
            return false;
    return true;
}

// The schema's fields that the stored table has, in the schema's order.
QList<FieldDef> sharedFields(const TableDef& def, const QList<Column>& actual)
{
    QList<FieldDef> out;
    for (const FieldDef& f : def.fields)
        for (const Column& c : actual)
            if (c.name.compare(f.name, Qt::CaseInsensitive) == 0)
                out.append(f);
    return out;
}

// Rows breaking the rules the program keeps for the table, which SQLite does not: a text
// longer than its field, a number field holding something that is not a whole number.
QString ruleBreakCondition(const QList<FieldDef>& fields)
{
    QStringList tests;
    for (const FieldDef& f : fields) {
        // A NULL text gives a NULL length, which COALESCE turns into 0, so NULL never breaks the
        // rule. For example, a Char field of width 30 holding 31 characters makes the test true.
        if (f.type == FieldType::Char)
            tests.append(
                QStringLiteral("COALESCE(length(%1) > %2, 0)").arg(SqlDialect::sqlName(f.name)).arg(f.width));
        else if (f.type == FieldType::Integer)
            tests.append(
                QStringLiteral("typeof(%1) NOT IN ('integer', 'null')").arg(SqlDialect::sqlName(f.name)));
    }
    // With no Char or Integer field the condition is the constant 0: no row breaks a rule, and the
    // NOT (0) in copyReadableRows keeps every row.
    return tests.isEmpty() ? QStringLiteral("0") : tests.join(QStringLiteral(" OR "));
}

// Names passed through SqlDialect::sqlName, in the fields' order. copyReadableRows uses this same
// list for its SELECT and its INSERT, so values line up by position.
QString fieldList(const QList<FieldDef>& fields)
{
    QStringList names;
    for (const FieldDef& f : fields)
        names.append(SqlDialect::sqlName(f.name));
    return names.join(QStringLiteral(", "));
}

// What SQLite's own check says of a table and its indexes.
QList<TableProblem> integrityProblems(const DbConnection& db, const QString& table)
{
    QList<TableProblem> out;
    QSqlQuery q(db.database());
    // Passing the table name limits SQLite's check to that table and its indexes. A check that
    // cannot run at all counts as damaged rows.
    if (!q.exec(QStringLiteral("PRAGMA integrity_check(%1)").arg(SqlDialect::sqlName(table)))) {
        out.append({int(VerifyStatus::RowsDamaged), 2, q.lastError().text()});
        return out;
    }
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line == QLatin1String("ok"))
            continue;
        // Only these two kinds of message concern an index alone and can be mended by
        // rebuildIndexes. Every other line is taken as damaged rows, with level 2.
        const bool indexOnly = line.contains(QLatin1String("missing from index")) ||
                               line.contains(QLatin1String("wrong # of entries in index"));
        out.append(indexOnly ? TableProblem{int(VerifyStatus::IndexDamaged), 1, line}
                             : TableProblem{int(VerifyStatus::RowsDamaged), 2, line});
    }
    // An error raised while stepping through the result, after some lines were read, is reported
    // as damaged rows too.
    if (q.lastError().isValid())
        out.append({int(VerifyStatus::RowsDamaged), 2, q.lastError().text()});
    return out;
}

// Whether the index `index` of `def` in the database holds the columns it is declared with.
bool holdsDeclaredColumns(const DbConnection& db, const TableDef& def, const IndexDef& index)
{
    // Compares the stored index's column list with the schema's as comma-joined text, ignoring
    // case, so order counts: an index on b,a does not hold a,b.
    return db.dialect()
               .indexFields(db.database(), physicalIndexName(def.name, index.name))
               .join(QLatin1Char(','))
               .compare(indexColumns(def, index, db.dialect()).join(QLatin1Char(',')), Qt::CaseInsensitive) ==
           0;
}

// Every mismatch gets code 1 (IndexDamaged) at warning level 1. Schema indexes are looked up by
// their physical names, and any stored index on the table with no schema counterpart is reported
// as well.
QList<TableProblem> indexProblems(const DbConnection& db, const TableDef& def,
                                  const std::function<void(qint64)>& checked)
{
    QList<TableProblem> out;
    const QStringList actual = db.dialect().indexNames(db.database(), def.name);
    QStringList expected;
    for (const IndexDef& index : def.indexes) {
        // Reports how many indexes were checked so far before each one, e.g. 0, 1, 2 for three
        // indexes; verify then sends the final 3 of 3 itself.
        checked(expected.size());
        const QString name = physicalIndexName(def.name, index.name);
        expected.append(name);
        if (!actual.contains(name, Qt::CaseInsensitive))
            out.append({1, 1, QStringLiteral("The index %1 is missing.").arg(index.name)});
        else if (!holdsDeclaredColumns(db, def, index))
            out.append({1, 1,
                        QStringLiteral("The index %1 does not cover %2.")
                            .arg(index.name, index.fields.join(QStringLiteral(", ")))});
    }
    for (const QString& name : actual)
        if (!expected.contains(name, Qt::CaseInsensitive))
            out.append({1, 1, QStringLiteral("The index %1 does not belong to the table.").arg(name)});
    return out;
}

// Problems that stop a verify altogether: code FileDamaged, the highest status, at fatal level 3.
TableProblem fileProblem(const QString& text)
{
    return {int(VerifyStatus::FileDamaged), 3, text};
}

QString csvField(const QVariant& value)
{
    // NULL becomes an empty unquoted field, while every other value is quoted with inner quotes
    // doubled, so an empty text ("") stays distinct from NULL. For example, He said "hi" becomes
    // "He said ""hi""".
    if (value.isNull())
        return {};
    QString text = value.toString();
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Writes the rows of `query` (all its columns) to a CSV file in `folder`; returns the count.
qint64 writeRejectedRows(QSqlQuery& query, const QString& path)
{
    QFile file(path);
    // Truncate replaces any file of the same name. The first line holds the query's column names.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(
            QStringLiteral("The rows left out cannot be written to %1.").arg(QDir::toNativeSeparators(path)));
    QTextStream out(&file);
    const QSqlRecord record = query.record();
    QStringList header;
    for (int i = 0; i < record.count(); ++i)
        header.append(record.fieldName(i));
    out << header.join(QLatin1Char(',')) << '\n';
    qint64 rows = 0;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < record.count(); ++i)
            values.append(csvField(query.value(i)));
        out << values.join(QLatin1Char(',')) << '\n';
        ++rows;
    }
    // Write errors only show after flushing, so the file's error state is checked once here rather
    // than after each line.
    out.flush();
    if (file.error() != QFile::NoError)
        throw Error(
            QStringLiteral("The rows left out cannot be written to %1.").arg(QDir::toNativeSeparators(path)));
    return rows;
}

// Copies the good rows of `from` into `to` one at a time, up to the first row that cannot
// be read, calling `copied` now and then with the count so far. Returns the rows copied.
qint64 copyReadableRows(DbConnection& db, const QString& from, const QString& to,
                        const QList<FieldDef>& fields, const QString& keep, bool& unreadable,
                        const std::function<void(qint64)>& progress)
{
    QSqlQuery read(db.database());
    // Forward-only, so the rows are stepped through once without being cached.
    read.setForwardOnly(true);
    const QString columns = fieldList(fields);
    // keep is the rule-break condition, so NOT (keep) selects exactly the rows that were not
    // written to the rejected CSV. A SELECT that cannot start leaves every row unread.
    if (!read.exec(QStringLiteral("SELECT %1 FROM %2 WHERE NOT (%3)")
                       .arg(columns, SqlDialect::sqlName(from), keep))) {
        unreadable = true;
        return 0;
    }
    // One placeholder per field, bound by position from the row just read.
    QStringList marks(fields.size(), QStringLiteral("?"));
    QSqlQuery write =
        db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(SqlDialect::sqlName(to), columns, marks.join(QStringLiteral(", "))));
    qint64 copied = 0;
    while (read.next()) {
        for (int i = 0; i < fields.size(); ++i)
            write.bindValue(i, read.value(i));
        DbConnection::run(write);
        // Progress comes every 4096 rows: copying 10000 rows reports 4096 and 8192, and the caller
        // then reports the total.
        if (++copied % 4096 == 0)
            progress(copied);
    }
    // The loop ends either after the last row or at a row that cannot be read. Only an error left
    // on the query tells the two apart.
    unreadable = read.lastError().isValid();
    return copied;
}

// The rows of `table`, or 0 when they cannot be counted (the count only moves a progress bar).
qint64 rowCount(const DbConnection& db, const QString& table)
{
    QSqlQuery q(db.database());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(SqlDialect::sqlName(table))) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

} // namespace

TableRepair::TableRepair(QString databasePath, QString repairFolder)
    : m_path(std::move(databasePath)), m_repairFolder(std::move(repairFolder))
{
}

TableRepair::~TableRepair() = default;

QStringList TableRepair::tableNames()
{
    QStringList names;
    for (const TableDef& def : schema())
        names.append(def.name);
    return names;
}

bool TableRepair::fileHeaderSound(const QString& databasePath)
{
    QFile file(databasePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(headerSize);
    if (header.size() < headerSize || !header.startsWith(makeSqliteDialect()->fileSignature()))
        return false;
    // Bytes 16 and 17: the page size, big-endian; 1 stands for 65536.
    int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    if (pageSize == 1)
        pageSize = 65536;
    // Valid page sizes are powers of two from 512 up. For example, bytes 0x10 0x00 give 4096: a
    // 12288-byte file passes, while a 12000-byte one, which is not a whole number of pages, fails.
    const bool powerOfTwo = pageSize >= 512 && (pageSize & (pageSize - 1)) == 0;
    return powerOfTwo && file.size() >= pageSize && file.size() % pageSize == 0;
}

DbConnection& TableRepair::db()
{
    // The header is rechecked on every call, even while a connection is open. The connection
    // itself is made only once, until closeDatabase drops it.
    if (!fileHeaderSound(m_path))
        throw Error(QStringLiteral("%1 is not a database or its header is damaged.")
                        .arg(QDir::toNativeSeparators(m_path)));
    if (!m_db)
        m_db = std::make_unique<DbConnection>(m_path, makeSqliteDialect());
    return *m_db;
}

void TableRepair::closeDatabase()
{
    // Destroys the connection; db() makes a new one on its next call.
    m_db.reset();
}

void TableRepair::report(RepairStage stage, qint64 done, qint64 total) const
{
    // Without a callback set, progress is dropped.
    if (m_progress)
        m_progress({stage, done, total});
}

void TableRepair::takeSafetyCopy()
{
    // One copy of the file as it was serves a whole run of rebuilds.
    if (m_oneCopyPerRun && !m_lastCopy.isEmpty())
        return;
    // A plain copy of a closed file: nothing is being written while it is made.
    closeDatabase();
    // m_lastCopy keeps the copy's path, which rebuildAll names at the end of its run.
    m_lastCopy = makeSafetyCopy(m_path, m_repairFolder);
}

TableInformation TableRepair::information(const QString& table)
{
    const TableDef& def = tableDefinition(table);
    DbConnection& conn = db();
    TableInformation info;
    // A missing table gives all zeros rather than an error.
    if (!conn.tableExists(table))
        return info;
    const QList<FieldDef> fields = sharedFields(def, actualColumns(conn, table));
    // fields counts every stored column, including ones the schema lacks, while the sizes below
    // cover only the columns shared with the schema.
    info.fields = int(actualColumns(conn, table).size());
    QStringList lengths;
    // CAST AS BLOB measures bytes rather than characters, and a NULL counts as 0. For example,
    // values of 5 and 10 bytes make a row of 15.
    for (const FieldDef& f : fields)
        lengths.append(
            QStringLiteral("COALESCE(length(CAST(%1 AS BLOB)), 0)").arg(SqlDialect::sqlName(f.name)));
    QSqlQuery q =
        conn.exec(QStringLiteral("SELECT COUNT(*), AVG(%1) FROM %2")
                      .arg(lengths.isEmpty() ? QStringLiteral("0") : lengths.join(QStringLiteral(" + ")),
                           SqlDialect::sqlName(table)));
    if (q.next()) {
        info.records = q.value(0).toLongLong();
        info.recordSize = qRound(q.value(1).toDouble());
    }
    return info;
}

VerifyResult TableRepair::verify(const QString& table)
{
    const TableDef& def = tableDefinition(table);
    VerifyResult result;
    try {
        DbConnection& conn = db();
        QSqlQuery master(conn.database());
        // Reading sqlite_master first forces the file's schema to be read, so a file SQLite cannot
        // use fails here and ends up as FileDamaged through the catch below.
        if (!master.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
            throw Error(master.lastError().text());
        report(RepairStage::Header, 1);
        if (!conn.tableExists(table)) {
            // A missing table gets code 3, DefinitionDiffers, so rebuildAll recreates it from the
            // schema.
            result.problems.append({3, 2, QStringLiteral("The table is missing from the database.")});
        } else {
            const QList<Column> actual = actualColumns(conn, table);
            // Any difference in column name, type, key or order also gets code 3.
            if (!sameColumns(actual, expectedColumns(def, conn.dialect())))
                result.problems.append(
                    {3, 2,
                     QStringLiteral("The table's columns are %1; they should be %2.")
                         .arg(describe(actual), describe(expectedColumns(def, conn.dialect())))});
            report(RepairStage::Index, 1);
            const qint64 indexes = def.indexes.size();
            // Each index checked moves the SecondaryIndex progress, and the report after the call
            // completes the bar.
            result.problems.append(indexProblems(
                conn, def, [&](qint64 done) { report(RepairStage::SecondaryIndex, done, indexes); }));
            report(RepairStage::SecondaryIndex, indexes, indexes);
            QSqlQuery broken(conn.database());
            // Rows breaking the field rules get code 2. If the count query cannot run, no problem
            // is added here, and SQLite's check below still runs.
            if (broken.exec(
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                        .arg(SqlDialect::sqlName(table), ruleBreakCondition(sharedFields(def, actual)))) &&
                broken.next() && broken.value(0).toLongLong() > 0)
                result.problems.append(
                    {2, 2,
                     QStringLiteral("%1 rows hold a text longer than its field or a number "
                                    "field holding something else.")
                         .arg(broken.value(0).toLongLong())});
            report(RepairStage::Data, 1);
            result.problems.append(integrityProblems(conn, table));
            report(RepairStage::Integrity, 1);
        }
    } catch (const Error& e) {
        // Any dv::Error thrown above replaces all problems found so far with one file problem. The
        // connection is dropped, so the next call reopens the file.
        closeDatabase();
        result.problems = {fileProblem(e.message())};
    }
    // The status is the highest code among the problems, since the enum runs from Sound to
    // FileDamaged. For example, an index problem (1) and rule-breaking rows (2) give RowsDamaged,
    // and no problems leave Sound.
    for (const TableProblem& p : std::as_const(result.problems))
        result.status = std::max(result.status, VerifyStatus(p.code));
    return result;
}

RebuildResult TableRepair::rebuildTable(const QString& table)
{
    const TableDef& def = tableDefinition(table);
    db(); // a damaged file throws before anything is copied or changed
    // The copy closes the connection, so the next line opens it again.
    takeSafetyCopy();
    DbConnection& conn = db();
    RebuildResult result;
    result.table = table;
    // The old table is kept aside under this name while its rows are copied, and is dropped at the
    // end.
    const QString damaged = table + QStringLiteral("_damaged");
    runInTransaction(conn, [&] {
        if (conn.tableExists(table)) {
            // A table already bearing that name is cleared first so the rename cannot collide.
            conn.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(SqlDialect::sqlName(damaged)));
            conn.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                          .arg(SqlDialect::sqlName(table), SqlDialect::sqlName(damaged)));
            // SQLite keeps index names when a table is renamed, so the old indexes are dropped to
            // free the names that the schema's create statements will use.
            for (const QString& index : conn.dialect().indexNames(conn.database(), damaged))
                conn.exec(QStringLiteral("DROP INDEX %1").arg(SqlDialect::sqlName(index)));
        }
        for (const QString& statement : createStatements(def, conn.dialect()))
            conn.exec(statement);
        // Fields marked addedByUpgrade get their columns through separate ALTER TABLE statements
        // after the create statements.
        for (const FieldDef& f : def.fields)
            if (f.addedByUpgrade)
                conn.exec(
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(SqlDialect::sqlName(table), f.name, conn.dialect().columnType(f.type, f.width)));
        // A table that was missing is simply created empty; kept and rejected stay 0.
        if (!conn.tableExists(damaged))
            return;
        // Only columns that are both in the schema and in the old table are copied; schema columns
        // the old table lacks are left out of the INSERT.
        const QList<FieldDef> fields = sharedFields(def, actualColumns(conn, damaged));
        const QString breaks = ruleBreakCondition(fields);
        QSqlQuery rejected(conn.database());
        rejected.setForwardOnly(true);
        // The file name is the table's name, the current time as yyyyMMdd-HHmmss and
        // -rejected.csv, placed in the repair folder.
        const QString rejectedPath =
            QDir(m_repairFolder)
                .filePath(
                    QStringLiteral("%1-%2-rejected.csv")
                        .arg(table, Clock::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
        // If the SELECT cannot run, nothing is written and rejected stays 0. A file that cannot be
        // opened throws dv::Error out of the rebuild.
        if (rejected.exec(
                QStringLiteral("SELECT * FROM %1 WHERE %2").arg(SqlDialect::sqlName(damaged), breaks)))
            result.rejected = writeRejectedRows(rejected, rejectedPath);
        // A CSV with only its header line is removed, so rejectedFile names a file only when it
        // holds rows.
        if (result.rejected > 0)
            result.rejectedFile = rejectedPath;
        else
            QFile::remove(rejectedPath);
        // The total for the Data progress; it is 0 if the rows cannot be counted.
        const qint64 rows = rowCount(conn, damaged);
        // Copies the rows outside the rejected set. unreadableRows is set if reading stops at a
        // damaged row.
        result.kept = copyReadableRows(conn, damaged, table, fields, breaks, result.unreadableRows,
                                       [&](qint64 copied) { report(RepairStage::Data, copied, rows); });
        report(RepairStage::Data, rows, rows);
        report(RepairStage::Pack, 0);
        // The old table is dropped only after its rows have been copied.
        conn.exec(QStringLiteral("DROP TABLE %1").arg(SqlDialect::sqlName(damaged)));
        report(RepairStage::Pack, 1);
    });
    return result;
}

QStringList TableRepair::rebuildIndexes(const QString& table)
{
    const TableDef& def = tableDefinition(table);
    // Checks the header before the safety copy, as rebuildTable does.
    db();
    takeSafetyCopy();
    DbConnection& conn = db();
    QStringList outOfDate;
    runInTransaction(conn, [&] {
        const QStringList actual = conn.dialect().indexNames(conn.database(), table);
        QStringList expected;
        for (const IndexDef& index : def.indexes) {
            const QString name = physicalIndexName(table, index.name);
            expected.append(name);
            const bool present = actual.contains(name, Qt::CaseInsensitive);
            // An index that is present and holds its declared columns stays in place. Any other is
            // dropped if present, created anew and reported by its schema name.
            if (present && holdsDeclaredColumns(conn, def, index))
                continue;
            outOfDate.append(index.name);
            if (present)
                conn.exec(QStringLiteral("DROP INDEX %1").arg(SqlDialect::sqlName(name)));
            conn.exec(createIndexStatement(def, index, conn.dialect()));
        }
        // Indexes on the table that are not in the schema are dropped and reported by their stored
        // names.
        for (const QString& name : actual)
            if (!expected.contains(name, Qt::CaseInsensitive)) {
                outOfDate.append(name);
                conn.exec(QStringLiteral("DROP INDEX %1").arg(SqlDialect::sqlName(name)));
            }
        // REINDEX regenerates every remaining index of the table, including those left in place,
        // which also covers indexes SQLite's check found inconsistent.
        conn.exec(QStringLiteral("REINDEX %1").arg(SqlDialect::sqlName(table)));
    });
    return outOfDate;
}

QStringList TableRepair::rebuildAll()
{
    QStringList lines;
    // A run starts with no copy, so the first rebuild in it takes one and later rebuilds reuse it.
    m_lastCopy.clear();
    m_oneCopyPerRun = true;
    // The guard clears the flag on every exit, including the early return for a damaged file, so
    // later single rebuilds each take their own copy.
    const auto endRun = qScopeGuard([this] { m_oneCopyPerRun = false; });
    for (const QString& table : tableNames()) {
        // verify catches its own dv::Error, so only the rebuilds below can throw.
        const VerifyResult verified = verify(table);
        try {
            switch (verified.status) {
            case VerifyStatus::Sound:
                lines.append(QStringLiteral("%1: sound.").arg(table));
                break;
            case VerifyStatus::IndexDamaged: {
                const QStringList mended = rebuildIndexes(table);
                lines.append(
                    QStringLiteral("%1: indexes rebuilt%2.")
                        .arg(table,
                             mended.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" (%1 remade)").arg(mended.join(QStringLiteral(", ")))));
                break;
            }
            case VerifyStatus::RowsDamaged:
            case VerifyStatus::DefinitionDiffers: {
                const RebuildResult rebuilt = rebuildTable(table);
                QString line = QStringLiteral("%1: rebuilt, %2 rows kept").arg(table).arg(rebuilt.kept);
                if (rebuilt.rejected > 0)
                    line += QStringLiteral(", %1 rows left out (in %2)")
                                .arg(rebuilt.rejected)
                                .arg(QDir::toNativeSeparators(rebuilt.rejectedFile));
                if (rebuilt.unreadableRows)
                    line += QStringLiteral(", rows after a damaged part could not be read");
                lines.append(line + QLatin1Char('.'));
                break;
            }
            case VerifyStatus::FileDamaged:
                lines.append(QStringLiteral("%1: %2").arg(table, verified.problems.value(0).message));
                lines.append(QStringLiteral("The table cannot be rebuilt.\rReload from backups."));
                // A damaged file ends the run at once, skipping the remaining tables and the
                // safety-copy line.
                return lines;
            }
        } catch (const Error& e) {
            // A failed mend closes the connection, and the run goes on with the next table.
            closeDatabase();
            lines.append(QStringLiteral("%1: not mended: %2").arg(table, e.message()));
        }
    }
    // Only a run that rebuilt something has a copy to name; a run of sound tables adds no line.
    if (!m_lastCopy.isEmpty())
        lines.append(QStringLiteral("The database as it was is kept in %1.")
                         .arg(QDir::toNativeSeparators(m_lastCopy)));
    return lines;
}

} // namespace dv
