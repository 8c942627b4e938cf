#include "database/sql_dialect.h"

#include "core/errors.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace dv {

namespace {

QStringList readColumn(const QSqlDatabase& db, const QString& sql, const QVariantList& params, int column)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    QStringList out;
    if (q.exec())
        while (q.next())
            out.append(q.value(column).toString());
    return out;
}

class SqliteDialect : public SqlDialect
{
public:
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    bool storesInFile() const override { return true; }

    QStringList connectionSetup() const override
    {
        return {QStringLiteral("PRAGMA journal_mode=DELETE"), QStringLiteral("PRAGMA synchronous=FULL")};
    }

    QString fileConnectOptions() const override
    {
        return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kLockWaitMs);
    }

    // A deferred transaction that reads and then writes meets another writer with an
    // error at once (the busy wait does not apply to it); one that begins IMMEDIATE
    // waits for the write lock and then holds the whole database.
    QString beginStatement() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString stockLockStatement(bool) const override { return {}; }

    QByteArray fileSignature() const override { return QByteArrayLiteral("SQLite format 3\0"); }

    // SQLite writes a new file's header only with its first change; setting the
    // schema version number is one.
    QStringList newDatabaseSetup() const override { return {QStringLiteral("PRAGMA user_version = 0")}; }

    QString columnType(FieldType type, int width) const override
    {
        switch (type) {
        case FieldType::AutoInc:
        case FieldType::Integer:
            return QStringLiteral("INTEGER");
        case FieldType::Char:
            return QStringLiteral("CHAR(%1)").arg(width);
        case FieldType::Date:
            return QStringLiteral("DATE");
        case FieldType::Timestamp:
            return QStringLiteral("TIMESTAMP");
        case FieldType::Boolean:
            return QStringLiteral("BOOLEAN");
        case FieldType::Memo:
            return QStringLiteral("TEXT");
        }
        return {};
    }

    QString autoIncKeyColumn(const QString& field) const override
    {
        return field + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }

    // An index's entries end in the rowid, which the counting key is.
    bool indexesEndInKey() const override { return true; }

    // SQLite sorts NULL before every value.
    QString orderedField(const QString& field, bool descending) const override
    {
        return descending ? field + QStringLiteral(" DESC") : field;
    }

    // AUTOINCREMENT counts on from the highest key ever used.
    QStringList afterExplicitKeys(const QString&, const QString&) const override { return {}; }

    QString keyCounterQuery(const QString& table, const QString&) const override
    {
        return QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '%1'").arg(sqlName(table));
    }

    // The counter's row appears with the first key the table gives.
    QStringList setKeyCounterStatements(const QString& table, const QString&) const override
    {
        return {QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = '%1'").arg(sqlName(table)),
                QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT '%1', ? WHERE NOT EXISTS "
                               "(SELECT 1 FROM sqlite_sequence WHERE name = '%1')")
                    .arg(sqlName(table))};
    }

    // A read transaction holds the file's shared lock, which keeps writers out until it ends.
    QStringList snapshotReadSetup() const override { return {}; }

    QString temporarySchema() const override { return QStringLiteral("temp"); }

    QString joinedTexts(const QString& expression) const override
    {
        return QStringLiteral("group_concat(%1, ', ')").arg(expression);
    }

    QString compactStatement() const override { return QStringLiteral("VACUUM"); }

    QString integrityCheckStatement() const override { return QStringLiteral("PRAGMA integrity_check"); }

    // The connection's temporary tables count too.
    bool tableExists(const QSqlDatabase& db, const QString& table) const override
    {
        return !readColumn(db,
                           QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? "
                                          "COLLATE NOCASE UNION ALL SELECT name FROM sqlite_temp_master "
                                          "WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                           {table, table}, 0)
                    .isEmpty();
    }

    QStringList columnNames(const QSqlDatabase& db, const QString& table) const override
    {
        const QSqlRecord record = db.record(sqlName(table));
        QStringList names;
        for (int i = 0; i < record.count(); ++i)
            names.append(record.fieldName(i));
        return names;
    }

    QStringList indexNames(const QSqlDatabase& db, const QString& table) const override
    {
        return readColumn(db,
                          QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                         "AND tbl_name = ? AND sql IS NOT NULL ORDER BY rowid"),
                          {table}, 0);
    }

    QStringList indexFields(const QSqlDatabase& db, const QString& index) const override
    {
        return readColumn(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {index},
                          0);
    }
};

// Names the schema does not quote (fields, indexes) are folded to lower case by the
// server; catalogue answers are compared without regard to case.
class PostgresDialect : public SqlDialect
{
public:
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    bool storesInFile() const override { return false; }

    // Bytes, as SQLite compares them; the standard meaning of backslashes in texts. A
    // statement that waits for another clerk's lock gives up after kLockWaitMs.
    QStringList connectionSetup() const override
    {
        return {QStringLiteral("SET standard_conforming_strings = on"),
                QStringLiteral("SET client_encoding = 'UTF8'"),
                QStringLiteral("SET lock_timeout = %1").arg(kLockWaitMs)};
    }

    QString fileConnectOptions() const override { return {}; }

    // Rows are locked as they are written; what a command takes is locked by its keys.
    QString beginStatement() const override { return QStringLiteral("BEGIN"); }

    // An advisory lock of the transaction, given up at its end; lock_timeout bounds the wait.
    QString stockLockStatement(bool shared) const override
    {
        return shared ? QStringLiteral("SELECT pg_advisory_xact_lock_shared(?, ?)")
                      : QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)");
    }

    QByteArray fileSignature() const override { return {}; }
    QStringList newDatabaseSetup() const override { return {}; }

    // CHAR(n) would pad with blanks; ISO dates and 0/1 flags stay as SQLite holds them.
    QString columnType(FieldType type, int width) const override
    {
        switch (type) {
        case FieldType::AutoInc:
        case FieldType::Integer:
            return QStringLiteral("INTEGER");
        case FieldType::Char:
            return QStringLiteral("VARCHAR(%1) COLLATE \"C\"").arg(width);
        case FieldType::Date:
        case FieldType::Timestamp:
        case FieldType::Memo:
            return QStringLiteral("TEXT COLLATE \"C\"");
        case FieldType::Boolean:
            return QStringLiteral("SMALLINT");
        }
        return {};
    }

    QString autoIncKeyColumn(const QString& field) const override
    {
        return field + QStringLiteral(" INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }

    QStringList afterExplicitKeys(const QString& table, const QString& keyField) const override
    {
        // Like AUTOINCREMENT, never a key used before: above the highest key and above
        // every key the counter ever gave.
        const QString highest =
            QStringLiteral(
                "GREATEST(COALESCE((SELECT MAX(%2) FROM %1), 0), "
                "COALESCE(pg_sequence_last_value(pg_get_serial_sequence('%1', '%2')::regclass), 0))")
                .arg(sqlName(table), keyField.toLower());
        return {QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), GREATEST(%3, 1), %3 > 0)")
                    .arg(sqlName(table), keyField.toLower(), highest)};
    }

    QString keyCounterQuery(const QString& table, const QString& keyField) const override
    {
        return QStringLiteral("SELECT pg_sequence_last_value(pg_get_serial_sequence('%1', '%2')::regclass)")
            .arg(sqlName(table), sqlName(keyField).toLower());
    }

    QStringList setKeyCounterStatements(const QString& table, const QString& keyField) const override
    {
        return {QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), ?)")
                    .arg(sqlName(table), sqlName(keyField).toLower())};
    }

    QStringList snapshotReadSetup() const override
    {
        return {QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY")};
    }

    QString temporarySchema() const override { return QStringLiteral("pg_temp"); }

    // Entries with equal fields sit in no particular order: a query for the first of them
    // by key would read them all.
    bool indexesEndInKey() const override { return false; }

    // The server sorts NULL after every value unless told otherwise.
    QString orderedField(const QString& field, bool descending) const override
    {
        return field + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
    }

    QString joinedTexts(const QString& expression) const override
    {
        return QStringLiteral("string_agg(%1, ', ')").arg(expression);
    }

    QString compactStatement() const override { return QStringLiteral("VACUUM (ANALYZE)"); }

    // The server keeps its tables sound itself; what it can tell is an index left
    // unusable (a build that failed half way). "ok" closes the answer.
    QString integrityCheckStatement() const override
    {
        return QStringLiteral(
            "SELECT 'index ' || c.relname || ' is not valid' FROM pg_index i "
            "JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND NOT (i.indisvalid AND i.indisready) "
            "UNION ALL SELECT 'ok'");
    }

    // Tables of the agency's schema only: a temporary table is not the agency's.
    bool tableExists(const QSqlDatabase& db, const QString& table) const override
    {
        return !readColumn(db,
                           QStringLiteral("SELECT c.relname FROM pg_class c "
                                          "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                          "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') "
                                          "AND lower(c.relname) = lower(?)"),
                           {table}, 0)
                    .isEmpty();
    }

    QStringList columnNames(const QSqlDatabase& db, const QString& table) const override
    {
        return readColumn(db,
                          QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) "
                                         "AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
                          {sqlName(table)}, 0);
    }

    // Secondary indexes only (the key's index is the table's own), in creation order.
    QStringList indexNames(const QSqlDatabase& db, const QString& table) const override
    {
        return readColumn(db,
                          QStringLiteral("SELECT c.relname FROM pg_index i "
                                         "JOIN pg_class c ON c.oid = i.indexrelid "
                                         "WHERE i.indrelid = to_regclass(?) AND NOT i.indisprimary "
                                         "ORDER BY c.oid"),
                          {sqlName(table)}, 0);
    }

    QStringList indexFields(const QSqlDatabase& db, const QString& index) const override
    {
        return readColumn(
            db,
            QStringLiteral("SELECT a.attname FROM pg_index i "
                           "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, n) "
                           "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                           "WHERE i.indexrelid = to_regclass(?) ORDER BY k.n"),
            {index.toLower()}, 0);
    }
};

} // namespace

QString SqlDialect::sqlName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw Error(QStringLiteral("\"%1\" is not a table or field name.").arg(name));
    return name;
}

std::unique_ptr<SqlDialect> makeSqliteDialect()
{
    return std::make_unique<SqliteDialect>();
}

QString storageProblemText(QSqlDriver::DbmsType engine, const QSqlError& error)
{
    enum class Storage { Full, ReadOnly, InputOutput, Busy, Other };
    const QString code = error.nativeErrorCode();
    Storage problem = Storage::Other;
    if (engine == QSqlDriver::SQLite) // the engine's primary result codes
        problem = code == QLatin1String("13")   ? Storage::Full
                  : code == QLatin1String("8")  ? Storage::ReadOnly
                  : code == QLatin1String("10") ? Storage::InputOutput
                  : code == QLatin1String("5")  ? Storage::Busy
                                                : Storage::Other;
    else if (engine == QSqlDriver::PostgreSQL) // SQLSTATE
        problem = code == QLatin1String("53100")   ? Storage::Full
                  : code == QLatin1String("25006") ? Storage::ReadOnly
                  : code == QLatin1String("58030") ? Storage::InputOutput
                  // lock_timeout, a deadlock broken, a serialisation failure
                  : code == QLatin1String("55P03") || code == QLatin1String("40P01") ||
                          code == QLatin1String("40001")
                      ? Storage::Busy
                      : Storage::Other;
    switch (problem) {
    case Storage::Full:
        return QStringLiteral("The agency's data could not be saved: the disk is full.");
    case Storage::ReadOnly:
        return QStringLiteral(
            "The agency's data could not be saved: the data folder or its disk is read-only.");
    case Storage::InputOutput:
        return QStringLiteral("The agency's data could not be read or written: the disk failed.");
    case Storage::Busy:
        return QStringLiteral("Another clerk is working on this stock; try again in a moment.");
    case Storage::Other:
        break;
    }
    return {};
}

} // namespace dv

namespace dv {

std::unique_ptr<SqlDialect> makePostgresDialect()
{
    return std::make_unique<PostgresDialect>();
}

} // namespace dv
