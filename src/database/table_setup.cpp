#include "database/table_setup.h"

#include "core/errors.h"
#include "database/comma_text.h"
#include "database/db_connection.h"
#include "database/field_values.h"
#include "database/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <algorithm>

namespace dv {

namespace {

const QString templateTable = QStringLiteral("IvTplate");

QString templateFilePath(const QString& exportFolder)
{
    return QDir(exportFolder).filePath(templateTable + QStringLiteral(".TXT"));
}

// The fields the transfer file carries: all after the key, in table order.
QStringList transferFields(const TableDef& table)
{
    QStringList fields = table.fieldNames();
    fields.removeFirst();
    return fields;
}

QString columnDefinition(const DbConnection& db, const FieldDef& field)
{
    return field.name + QLatin1Char(' ') + db.dialect().columnType(field.type, field.width);
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// The template row of one line of the transfer file: values of every field after
// the key, in table order.
QVariantMap templateRow(const TableDef& table, const QString& line, int lineNumber, const QString& fileName)
{
    const auto values = parseCommaText(QString(line).remove(QLatin1Char('\r')));
    const auto fail = [&](const QString& why) {
        return Error(QStringLiteral("%1, line %2: %3").arg(fileName).arg(lineNumber).arg(why));
    };
    if (!values)
        throw fail(QStringLiteral("the line is not valid comma text."));
    if (values->size() > table.fields.size() - 1)
        throw fail(QStringLiteral("the line has %1 values, more than the %2 fields of a template.")
                       .arg(values->size())
                       .arg(table.fields.size() - 1));
    QVariantMap row;
    for (qsizetype i = 0; i < values->size(); ++i)
        row.insert(table.fields[i + 1].name, values->at(i));
    try {
        return toStorage(table, row);
    } catch (const Error& e) {
        throw fail(e.message());
    }
}

// Inserts `rows` with every transfer field, and the key where a row carries one
// (a row without a key gets a new one).
void insertRows(DbConnection& db, const TableDef& table, const QList<QVariantMap>& rows)
{
    const QStringList fields = QStringList{table.key} + transferFields(table);
    const QStringList marks(fields.size(), QStringLiteral("?"));
    QSqlQuery insert =
        db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(SqlDialect::quoteName(table.name), fields.join(QStringLiteral(", ")),
                            marks.join(QStringLiteral(", "))));
    for (const QVariantMap& row : rows) {
        for (qsizetype i = 0; i < fields.size(); ++i)
            insert.bindValue(int(i), row.value(fields[i], QVariant(QMetaType::fromType<QString>())));
        DbConnection::run(insert);
    }
}

// A template that the file names again keeps its key, so that the series, titles
// and orders pointing at it still find it after the table is refilled. Rows that
// keep a key go first; the new ones then get keys above every key used before.
void keepTemplateKeys(DbConnection& db, const TableDef& table, QList<QVariantMap>& rows)
{
    QHash<QString, QVariant> keys;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1, IvDescription FROM %2").arg(table.key, SqlDialect::quoteName(table.name)));
    while (q.next())
        keys.insert(q.value(1).toString(), q.value(0));
    for (QVariantMap& row : rows) {
        const QString description = row.value(QStringLiteral("IvDescription")).toString();
        if (keys.contains(description))
            row.insert(table.key, keys.take(description));
    }
    std::stable_partition(rows.begin(), rows.end(),
                          [&](const QVariantMap& row) { return row.contains(table.key); });
}

} // namespace

bool createTableIfMissing(DbConnection& db, const TableDef& table)
{
    if (db.tableExists(table.name))
        return true;
    try {
        runInTransaction(db, [&] {
            for (const QString& statement : createStatements(table, db.dialect()))
                db.exec(statement);
        });
        return true;
    } catch (const Error&) {
        return false;
    }
}

void createMissingIndexes(DbConnection& db, const TableDef& table)
{
    try {
        const QStringList present = db.dialect().indexNames(db.database(), table.name);
        for (const IndexDef& index : table.indexes)
            if (!present.contains(physicalIndexName(table.name, index.name), Qt::CaseInsensitive))
                runInTransaction(db, [&] { db.exec(createIndexStatement(table, index)); });
    } catch (const Error&) {
        // Queries find their rows without the index too.
    }
}

void addColumn(DbConnection& db, const QString& table, const QString& column, const QString& indexName,
               const QStringList& indexFields)
{
    if (!db.tableExists(table))
        return;
    if (db.columnNames(table).contains(column, Qt::CaseInsensitive))
        return;
    const FieldDef* field = tableDefinition(table).field(column);
    if (!field)
        throw Error(QStringLiteral("%1 has no field %2.").arg(table, column));
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                    .arg(SqlDialect::quoteName(table), columnDefinition(db, *field)));
        if (!indexName.trimmed().isEmpty())
            db.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                        .arg(physicalIndexName(table, indexName.trimmed()), SqlDialect::quoteName(table),
                             indexFields.join(QStringLiteral(", "))));
    });
}

void upgradeDealerStatus(DbConnection& db)
{
    try {
        addColumn(db, QStringLiteral("DVDealer"), QStringLiteral("DealerStatus"), QString(), {});
    } catch (const Error&) {
        // An older dealer table then simply goes on without the field.
    }
}

void upgradeRetiredFlag(DbConnection& db)
{
    addColumn(db, templateTable, QStringLiteral("IvRetired"), QStringLiteral("byIvRetiredIvDescription"),
              {QStringLiteral("IvRetired"), QStringLiteral("IvDescription")});
}

bool importTemplates(DbConnection& db, const QString& exportFolder)
{
    const QDir folder(exportFolder);
    const QString path = templateFilePath(exportFolder);
    const QString fileName = QFileInfo(path).fileName();
    if (!QFile::exists(path))
        return false;
    const TableDef& table = tableDefinition(templateTable);
    const QStringList lines = readLines(path);
    QList<QVariantMap> rows;
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows.append(templateRow(table, lines[i], int(i + 1), fileName));

    runInTransaction(db, [&] {
        keepTemplateKeys(db, table, rows);
        db.exec(QStringLiteral("DELETE FROM %1").arg(SqlDialect::quoteName(table.name)));
        insertRows(db, table, rows);
    });

    const QString oldPath = folder.filePath(templateTable + QStringLiteral(".old"));
    QFile::remove(oldPath);
    if (!QFile::rename(path, oldPath))
        throw Error(QStringLiteral("The templates were imported, but %1 could not be renamed to %2.")
                        .arg(path, oldPath));
    return true;
}

void exportTemplates(DbConnection& db, const QString& exportFolder)
{
    const TableDef& table = tableDefinition(templateTable);
    const QStringList fields = transferFields(table);
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(fields.join(QStringLiteral(", ")), SqlDialect::quoteName(table.name), table.key));
    QByteArray content;
    while (q.next()) {
        QStringList values;
        for (qsizetype i = 0; i < fields.size(); ++i)
            values.append(q.value(int(i)).toString());
        content += formatCommaText(values).toLocal8Bit() + "\r\n";
    }
    const QString path = templateFilePath(exportFolder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace dv
