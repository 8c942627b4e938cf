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
    // Statements run once right after the connection opens.
    virtual QStringList connectionSetup() const = 0;
    // The bytes every database file of this engine begins with.
    virtual QByteArray fileSignature() const = 0;
    // Statements run once on a database file just created, so that it is a whole
    // (not empty) database file from the start.
    virtual QStringList newDatabaseSetup() const = 0;
    // The column type of a field of `type` (width for CHAR).
    virtual QString columnType(FieldType type, int width) const = 0;
    // The whole definition of a counting key column, key clause included.
    virtual QString autoIncKeyColumn(const QString& field) const = 0;
    // The statement that gives deleted rows' space back.
    virtual QString compactStatement() const = 0;
    // The statement that checks the whole database; it answers "ok" when sound.
    virtual QString integrityCheckStatement() const = 0;
    // Names of the secondary indexes of `table`, in creation order.
    virtual QStringList indexNames(const QSqlDatabase& db, const QString& table) const = 0;
    // The fields of index `index`, in order.
    virtual QStringList indexFields(const QSqlDatabase& db, const QString& index) const = 0;

    static QString quoteName(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }
};

// A plain sentence for an error of `engine` that comes from the disk rather than from the
// statement (the disk full, the data read-only, a read or write that failed); empty for any
// other error. The clerk can act on it, where the statement's text means nothing to them.
QString storageProblemText(QSqlDriver::DbmsType engine, const QSqlError& error);

// SQLite: rollback journal (DELETE) with synchronous=FULL, so every committed
// transaction is on disk and the database is always one self-contained file.
std::unique_ptr<SqlDialect> makeSqliteDialect();

} // namespace dv
