#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <memory>

namespace dv {

// The kinds of column of the inventory tables.
enum class FieldType { AutoInc, Integer, Char, Date, Timestamp, Boolean, Memo };

// Everything that differs between database engines, kept in one place so that the
// rest of the data layer speaks standard SQL: connection settings, column types,
// the counting key, compaction, and reading the catalogue.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    virtual QString driverName() const = 0;
    // Whether the database is one file of the data folder (else it is on a server).
    virtual bool storesInFile() const = 0;
    // Statements run once right after the connection opens.
    virtual QStringList connectionSetup() const = 0;
    // The driver's connect options of a database file (a server's come from its settings).
    virtual QString fileConnectOptions() const = 0;
    // The statement that begins a transaction. Where the engine locks the whole database,
    // it takes the write lock at once (waiting up to kLockWaitMs for another writer), so
    // that what the transaction reads stays true until it commits.
    virtual QString beginStatement() const = 0;
    // The statement that locks the stock key (class, key), given as two bound values,
    // until the transaction ends, waiting up to kLockWaitMs; a shared lock lets other
    // sharers in. Empty where beginStatement() has locked the whole database already.
    virtual QString stockLockStatement(bool shared) const = 0;
    // The bytes every database file of this engine begins with.
    virtual QByteArray fileSignature() const = 0;
    // Statements run once on a database file just created, so that it is a whole
    // (not empty) database file from the start.
    virtual QStringList newDatabaseSetup() const = 0;
    // The column type of a field of `type` (width for CHAR).
    virtual QString columnType(FieldType type, int width) const = 0;
    // The whole definition of a counting key column, key clause included.
    virtual QString autoIncKeyColumn(const QString& field) const = 0;
    // `field` in an ORDER BY or index: blanks (NULL) come first going forward and last
    // going backward, on every engine.
    virtual QString orderedField(const QString& field, bool descending) const = 0;
    // Whether the engine ends every index in the row's key by itself, so that entries
    // with equal fields follow the key (SQLite's rowid). Where it does not, the indexes
    // name the key last (indexColumns).
    virtual bool indexesEndInKey() const = 0;
    // The aggregate that joins the texts of `expression` over a group with ", ".
    virtual QString joinedTexts(const QString& expression) const = 0;
    // The statement that gives deleted rows' space back.
    virtual QString compactStatement() const = 0;
    // The statement that checks the whole database; it answers "ok" when sound.
    virtual QString integrityCheckStatement() const = 0;
    // Statements that make the counting key of `table` go on above the keys given
    // explicitly by the inserts before them.
    virtual QStringList afterExplicitKeys(const QString& table, const QString& keyField) const = 0;
    // The query that answers the highest key the counting key of `table` has given (no
    // row or NULL when it never counted).
    virtual QString keyCounterQuery(const QString& table, const QString& keyField) const = 0;
    // Statements that set that counter to the value bound to their one parameter (above
    // 0), so that the next key it gives is above that value.
    virtual QStringList setKeyCounterStatements(const QString& table, const QString& keyField) const = 0;
    // Statements that begin a transaction that only reads, so that everything it reads is
    // the data of one moment while other connections go on writing.
    virtual QStringList snapshotReadSetup() const = 0;
    // The schema that holds the connection's temporary tables.
    virtual QString temporarySchema() const = 0;
    // Whether the database holds table `table` (any case), in one short query: on the
    // server, listing every table to look for one costs a round trip with all their names.
    virtual bool tableExists(const QSqlDatabase& db, const QString& table) const = 0;
    // The fields of `table` as the catalogue spells them, in table order.
    virtual QStringList columnNames(const QSqlDatabase& db, const QString& table) const = 0;
    // Names of the secondary indexes of `table`, in creation order.
    virtual QStringList indexNames(const QSqlDatabase& db, const QString& table) const = 0;
    // The fields of index `index`, in order.
    virtual QStringList indexFields(const QSqlDatabase& db, const QString& index) const = 0;

    // A table or field name as statements write it. The schema's names are plain
    // identifiers no engine reserves, written bare, so that every mention of a table
    // means the same table where the server folds unquoted names to lower case.
    // Throws dv::Error for anything else.
    static QString sqlName(const QString& name);
};

// How long a command waits for another clerk's command to let go of the stock.
constexpr int kLockWaitMs = 5000;

// A plain sentence for an error of `engine` that comes from the disk rather than from the
// statement (the disk full, the data read-only, a read or write that failed) or from another
// clerk's command holding what the statement needs beyond kLockWaitMs; empty for any other
// error. The clerk can act on it, where the statement's text means nothing to them.
QString storageProblemText(QSqlDriver::DbmsType engine, const QSqlError& error);

// SQLite: rollback journal (DELETE) with synchronous=FULL, so every committed
// transaction is on disk and the database is always one self-contained file.
std::unique_ptr<SqlDialect> makeSqliteDialect();

// PostgreSQL: the same tables and queries; texts compare and sort by their bytes as
// in SQLite, dates stay ISO text and flags 0 or 1, so that every query reads alike
// on both engines.
std::unique_ptr<SqlDialect> makePostgresDialect();

} // namespace dv
