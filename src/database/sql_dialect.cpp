#include "database/sql_dialect.h"

#include <QSqlQuery>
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

    QStringList connectionSetup() const override
    {
        return {QStringLiteral("PRAGMA journal_mode=DELETE"), QStringLiteral("PRAGMA synchronous=FULL")};
    }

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

    QString compactStatement() const override { return QStringLiteral("VACUUM"); }

    QString integrityCheckStatement() const override { return QStringLiteral("PRAGMA integrity_check"); }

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

} // namespace

std::unique_ptr<SqlDialect> makeSqliteDialect()
{
    return std::make_unique<SqliteDialect>();
}

QString storageProblemText(QSqlDriver::DbmsType engine, const QSqlError& error)
{
    enum class Storage { Full, ReadOnly, InputOutput, Other };
    const QString code = error.nativeErrorCode();
    Storage problem = Storage::Other;
    if (engine == QSqlDriver::SQLite) // the engine's primary result codes
        problem = code == QLatin1String("13")   ? Storage::Full
                  : code == QLatin1String("8")  ? Storage::ReadOnly
                  : code == QLatin1String("10") ? Storage::InputOutput
                                                : Storage::Other;
    else if (engine == QSqlDriver::PostgreSQL) // SQLSTATE
        problem = code == QLatin1String("53100")   ? Storage::Full
                  : code == QLatin1String("25006") ? Storage::ReadOnly
                  : code == QLatin1String("58030") ? Storage::InputOutput
                                                   : Storage::Other;
    switch (problem) {
    case Storage::Full:
        return QStringLiteral("The agency's data could not be saved: the disk is full.");
    case Storage::ReadOnly:
        return QStringLiteral(
            "The agency's data could not be saved: the data folder or its disk is read-only.");
    case Storage::InputOutput:
        return QStringLiteral("The agency's data could not be read or written: the disk failed.");
    case Storage::Other:
        break;
    }
    return {};
}

} // namespace dv
