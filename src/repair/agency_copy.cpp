/*
 * Copies every table of an agency into a database that holds none, then checks the copy.
 * copyAgency reads the source inside one snapshot transaction and writes the target inside
 * another: it makes any missing tables, copies each schema table with its row counts checked, and
 * carries counting-key counters over. copyAgencyToFile does the same into a side file, which is
 * renamed onto the path only when everything succeeded. Refusals come back as message text, empty
 * when the copy may go ahead.
 */
#include "repair/agency_copy.h"

#include "core/errors.h"
#include "database/agency_database.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/schema.h"
#include "database/table_setup.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

namespace dv {

namespace {

// Returns the first column of the first row, or 0 when there is no row. A NULL, such as MAX over
// an empty table, also reads as 0.
qint64 singleNumber(const DbConnection& db, const QString& sql)
{
    QSqlQuery q = db.exec(sql);
    return q.next() ? q.value(0).toLongLong() : 0;
}

qint64 rowCount(const DbConnection& db, const QString& table)
{
    return singleNumber(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(SqlDialect::sqlName(table)));
}

bool holdsRows(const DbConnection& db, const QString& table)
{
    return db.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(SqlDialect::sqlName(table))).next();
}

// The agency's tables in `target`: all of them made when it has none, else the ones it
// lacks, with the fields later versions added.
void makeAgencyTables(DbConnection& target)
{
    // An empty database gets the full schema in one step. Otherwise each missing table is made,
    // and any failure stops the copy.
    if (target.database().tables().isEmpty()) {
        createAgencySchema(target);
        return;
    }
    for (const TableDef& table : schema())
        if (!createTableIfMissing(target, table))
            throw Error(
                QStringLiteral("The table %1 could not be made in %2.").arg(table.name, target.path()));
    upgradeRetiredFlag(target);
    addColumn(target, QStringLiteral("DVDealer"), field::DealerStatus, QString(), {});
}

// The fields of `table` that `source` holds; `target` must hold every one of them.
QStringList copiedFields(const DbConnection& source, const DbConnection& target, const TableDef& table)
{
    const QStringList inSource = source.columnNames(table.name);
    const QStringList inTarget = target.columnNames(table.name);
    QStringList fields;
    for (const QString& field : table.fieldNames()) {
        // A field the source lacks is left out of both the select and the insert, so the target
        // row leaves it unset.
        if (!inSource.contains(field, Qt::CaseInsensitive))
            continue;
        if (!inTarget.contains(field, Qt::CaseInsensitive))
            throw Error(
                QStringLiteral("The table %1 of %2 has no field %3.").arg(table.name, target.path(), field));
        fields.append(SqlDialect::sqlName(field));
    }
    return fields;
}

// Copies the rows of `table` with all their fields; returns how many.
qint64 copyRows(const DbConnection& source, DbConnection& target, const TableDef& table)
{
    const QStringList fields = copiedFields(source, target, table);
    const QString list = fields.join(QStringLiteral(", "));
    QString select = QStringLiteral("SELECT %1 FROM %2").arg(list, SqlDialect::sqlName(table.name));
    // Reading in key order makes the rows go into the target in the same key order.
    if (!table.key.isEmpty())
        select += QStringLiteral(" ORDER BY ") + SqlDialect::sqlName(table.key);
    QSqlQuery read = source.prepare(select);
    read.setForwardOnly(true);
    DbConnection::run(read);
    QStringList marks;
    for (qsizetype i = 0; i < fields.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery write =
        target.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(SqlDialect::sqlName(table.name), list, marks.join(QStringLiteral(", "))));
    qint64 rows = 0;
    while (read.next()) {
        // The select and the insert list the same fields in the same order, so column i of the
        // read row binds to mark i.
        for (int i = 0; i < fields.size(); ++i)
            write.bindValue(i, read.value(i));
        DbConnection::run(write);
        ++rows;
    }
    return rows;
}

// The highest key the counting key of `table` in `db` has given: its counter, or the
// highest key held where the counter is behind.
qint64 keyCounter(const DbConnection& db, const TableDef& table)
{
    // Example: a counter at 120 with keys up to 130 gives 130, so keys made later in the target
    // cannot collide with copied ones.
    const qint64 counter = singleNumber(db, db.dialect().keyCounterQuery(table.name, table.key));
    const qint64 highest =
        singleNumber(db, QStringLiteral("SELECT MAX(%1) FROM %2")
                             .arg(SqlDialect::sqlName(table.key), SqlDialect::sqlName(table.name)));
    return std::max(counter, highest);
}

void setKeyCounter(DbConnection& db, const TableDef& table, qint64 value)
{
    // A value of 0 or less means no key was ever given, and nothing is written.
    if (value <= 0)
        return;
    for (const QString& statement : db.dialect().setKeyCounterStatements(table.name, table.key))
        db.exec(statement, {value});
}

bool hasCountingKey(const TableDef& table)
{
    const FieldDef* key = table.key.isEmpty() ? nullptr : table.field(table.key);
    return key && key->type == FieldType::AutoInc;
}

CopiedTable copyTable(const DbConnection& source, DbConnection& target, const TableDef& table)
{
    CopiedTable copied{table.name, 0};
    // A table the source lacks is still listed, with no rows.
    if (!source.tableExists(table.name))
        return copied;
    copied.rows = copyRows(source, target, table);
    const qint64 inSource = rowCount(source, table.name);
    const qint64 inTarget = rowCount(target, table.name);
    // The rows read, the source's count and the target's count must all agree; otherwise the error
    // ends the copy.
    if (copied.rows != inSource || inTarget != inSource)
        throw Error(QStringLiteral("The table %1 did not copy whole: %2 rows in %3, %4 read, %5 in %6.")
                        .arg(table.name)
                        .arg(inSource)
                        .arg(source.path())
                        .arg(copied.rows)
                        .arg(inTarget)
                        .arg(target.path()));
    if (hasCountingKey(table))
        setKeyCounter(target, table, keyCounter(source, table));
    return copied;
}

} // namespace

qint64 AgencyCopy::rows() const
{
    qint64 total = 0;
    for (const CopiedTable& t : tables)
        total += t.rows;
    return total;
}

QStringList AgencyCopy::lines() const
{
    // The negative field width pads table names to the longest one, and row counts are
    // right-aligned in eight characters.
    QStringList out{QStringLiteral("Copied the agency from %1 to %2:").arg(from, to)};
    qsizetype nameWidth = 0;
    for (const CopiedTable& t : tables)
        nameWidth = std::max(nameWidth, t.table.size());
    for (const CopiedTable& t : tables)
        out.append(QStringLiteral("  %1 %2 rows").arg(t.table, -int(nameWidth)).arg(t.rows, 8));
    out.append(QStringLiteral("%1 tables, %2 rows; every table's rows counted alike in both.")
                   .arg(tables.size())
                   .arg(rows()));
    out.append(consistency.lines());
    return out;
}

QString agencyTargetRefusal(const DbConnection& target)
{
    for (const TableDef& table : schema())
        if (target.tableExists(table.name) && holdsRows(target, table.name))
            return QStringLiteral(
                       "%1 already holds an agency (its table %2 has rows); an agency is copied only "
                       "into a database without one.")
                .arg(target.path(), table.name);
    return {};
}

AgencyCopy copyAgency(DbConnection& source, DbConnection& target)
{
    AgencyCopy copy{source.path(), target.path(), {}, {}};
    // The source's transaction stays open across the whole write, so everything is read from one
    // state of the source. It is committed only after the target's transaction is done.
    Transaction reading(source);
    for (const QString& statement : source.dialect().snapshotReadSetup())
        source.exec(statement);
    runInTransaction(target, [&] {
        // This is checked inside the target's transaction, so the check and the writes see the
        // same state.
        if (const QString refusal = agencyTargetRefusal(target); !refusal.isEmpty())
            throw Error(refusal);
        makeAgencyTables(target);
        for (const TableDef& table : schema())
            copy.tables.append(copyTable(source, target, table));
    });
    reading.commit();
    // The check runs on the written target, and its result is kept with the copy for lines() to
    // print.
    copy.consistency = checkConsistency(target);
    return copy;
}

QString agencyFileRefusal(const QString& path)
{
    const QFileInfo info(path);
    // A missing or empty file counts as a new database and is allowed.
    if (!info.exists() || info.size() == 0)
        return {};
    try {
        const DbConnection existing(path, makeSqliteDialect());
        return agencyTargetRefusal(existing);
    } catch (const Error& e) {
        // A file that cannot be opened as a database is refused with the error's own message.
        return e.message();
    }
}

AgencyCopy copyAgencyToFile(DbConnection& source, const QString& path)
{
    if (const QString refusal = agencyFileRefusal(path); !refusal.isEmpty())
        throw Error(refusal);
    // The copy is built beside the target and renamed onto it only once complete, so a failed copy
    // leaves the path as it was.
    const QString building = path + QStringLiteral(".copying");
    const auto removeBuilding = [&] {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
    };
    // Clears a side file and its SQLite journal that may be left over, before building.
    removeBuilding();
    AgencyCopy copy;
    try {
        {
            DbConnection target(building, makeSqliteDialect());
            copy = copyAgency(source, target);
        }
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(building).toStdString(),
                                QFile::encodeName(path).toStdString(), error);
        if (error)
            throw Error(QStringLiteral("The copy %1 could not take the place of %2: %3")
                            .arg(building, path, QString::fromLocal8Bit(error.message())));
    } catch (...) {
        removeBuilding();
        throw;
    }
    // copyAgency recorded the side file's path as the target, so the result is given the final
    // path instead.
    copy.to = path;
    return copy;
}

} // namespace dv
