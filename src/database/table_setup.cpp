/*
 * Creates and upgrades tables, and moves the template table to and from a comma-text transfer file
 * in the export folder. Import parses the whole file into storage rows before any transaction
 * starts. Then, in one transaction, it matches rows to stored templates so they keep their keys,
 * deletes the stored templates except unmatched ones still in use, and inserts the rows. Only
 * after that transaction does the file become IvTplate.old. Export writes every field after the
 * key for each template, ordered by key, through QSaveFile.
 */
#include "database/table_setup.h"

#include "core/errors.h"
#include "database/comma_text.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/field_values.h"
#include "database/schema.h"
#include "database/template_use.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // Drops the first field, taken to be the key; templateRows relies on the same layout when it
    // maps value i to field i + 1.
    fields.removeFirst();
    return fields;
}

QString columnDefinition(const DbConnection& db, const FieldDef& field)
{
    return field.name + QLatin1Char(' ') + db.dialect().columnType(field.type, field.width);
}

// The whole transfer file as text. Read as bytes, so that the line breaks inside
// quoted values come back as they were written.
QString readTransferFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // Decoded with the local 8-bit encoding, the same one exportTemplates writes with, so an
    // exported file reads back unchanged.
    return QString::fromLocal8Bit(file.readAll());
}

// The template rows of the transfer file: the values of each record go to every
// field after the key, in table order.
QList<QVariantMap> templateRows(const TableDef& table, const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    const CommaTextFile file = parseCommaTextFile(readTransferFile(path));
    const auto fail = [&](int line, const QString& why) {
        return Error(QStringLiteral("%1, line %2: %3").arg(fileName).arg(line).arg(why));
    };
    // The whole file is rejected at its first malformed line, before any row is built, so nothing
    // reaches the database.
    if (!file.isValid())
        throw fail(file.malformedLine, QStringLiteral("the line is not valid comma text."));
    QList<QVariantMap> rows;
    for (const CommaTextRecord& record : file.records) {
        // A record may carry fewer values than there are fields; the missing fields stay absent
        // from the row. For example, a table of 6 fields allows at most 5 values.
        if (record.values.size() > table.fields.size() - 1)
            throw fail(record.line,
                       QStringLiteral("the line has %1 values, more than the %2 fields of a template.")
                           .arg(record.values.size())
                           .arg(table.fields.size() - 1));
        QVariantMap row;
        for (qsizetype i = 0; i < record.values.size(); ++i)
            row.insert(table.fields[i + 1].name, record.values.at(i));
        try {
            // Conversion errors from toStorage are rethrown with the file name and line in front
            // of their message.
            rows.append(toStorage(table, row));
        } catch (const Error& e) {
            throw fail(record.line, e.message());
        }
    }
    return rows;
}

QSqlQuery insertStatement(DbConnection& db, const TableDef& table, const QStringList& fields)
{
    const QStringList marks(fields.size(), QStringLiteral("?"));
    return db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(SqlDialect::sqlName(table.name), fields.join(QStringLiteral(", ")),
                               marks.join(QStringLiteral(", "))));
}

// Inserts `rows` with every transfer field, and the key where a row carries one
// (a row without a key gets a new one, counted on above every key given).
void insertRows(DbConnection& db, const TableDef& table, const QList<QVariantMap>& rows)
{
    const QStringList newFields = transferFields(table);
    // The key comes first, so the statement with the key binds the key at position 0 and the
    // transfer fields after it.
    const QStringList keptFields = QStringList{table.key} + newFields;
    QSqlQuery withKey = insertStatement(db, table, keptFields);
    QSqlQuery withoutKey = insertStatement(db, table, newFields);
    bool countedOn = false;
    for (const QVariantMap& row : rows) {
        const bool kept = row.contains(table.key);
        // The dialect's statements that follow explicit keys run once, just before the first
        // keyless row. Because keepTemplateKeys puts every keyed row first, new keys are then
        // counted above all keys already inserted.
        if (!kept && !countedOn) {
            for (const QString& statement : db.dialect().afterExplicitKeys(table.name, table.key))
                db.exec(statement);
            countedOn = true;
        }
        QSqlQuery& insert = kept ? withKey : withoutKey;
        const QStringList& fields = kept ? keptFields : newFields;
        for (qsizetype i = 0; i < fields.size(); ++i)
            insert.bindValue(int(i), row.value(fields[i], QVariant(QMetaType::fromType<QString>())));
        DbConnection::run(insert);
    }
    // With every row keyed, the counter statements still run, after the last insert.
    if (!countedOn)
        for (const QString& statement : db.dialect().afterExplicitKeys(table.name, table.key))
            db.exec(statement);
}

struct StoredTemplate
{
    QVariant key;
    QString description;
    QString tagCode;
};

QList<StoredTemplate> storedTemplates(DbConnection& db, const TableDef& table)
{
    QList<StoredTemplate> stored;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1, IvDescription, IvTagCode FROM %2 ORDER BY %1")
                              .arg(table.key, SqlDialect::sqlName(table.name)));
    while (q.next())
        stored.append({q.value(0), q.value(1).toString(), q.value(2).toString()});
    return stored;
}

// A template that the file names again keeps its key, so that the series, titles
// and orders pointing at it still find it after the table is refilled: the stored
// template of the same description, else (a description that was changed) the one
// of the same tag code. Rows that keep a key go first; the new ones then get keys
// above every key used before. Returns the stored templates that no row took.
QList<StoredTemplate> keepTemplateKeys(DbConnection& db, const TableDef& table, QList<QVariantMap>& rows)
{
    QList<StoredTemplate> stored = storedTemplates(db, table);
    // A row that already has a key is skipped. A stored template is erased once taken, so no two
    // rows can get the same key.
    const auto take = [&](QVariantMap& row, auto sameTemplate) {
        if (row.contains(table.key))
            return;
        const auto it = std::find_if(stored.begin(), stored.end(),
                                     [&](const StoredTemplate& t) { return sameTemplate(row, t); });
        if (it == stored.end())
            return;
        row.insert(table.key, it->key);
        stored.erase(it);
    };
    // Description matching runs over all rows before any tag-code matching, so a template named
    // again by its description is never taken by another row's tag code.
    for (QVariantMap& row : rows)
        take(row, [](const QVariantMap& row, const StoredTemplate& t) {
            return t.description == row.value(field::IvDescription).toString();
        });
    for (QVariantMap& row : rows)
        take(row, [](const QVariantMap& row, const StoredTemplate& t) {
            const QString tagCode = row.value(field::IvTagCode).toString();
            // An empty tag code never matches, so templates without one are paired only by
            // description.
            return !tagCode.isEmpty() && t.tagCode == tagCode;
        });
    // The partition is stable, so file order is kept within the keyed rows and within the new
    // ones.
    std::stable_partition(rows.begin(), rows.end(),
                          [&](const QVariantMap& row) { return row.contains(table.key); });
    return stored;
}

// Empties the table but for the rows of `keptKeys`.
void removeTemplatesBut(DbConnection& db, const TableDef& table, const QVariantList& keptKeys)
{
    QString sql = QStringLiteral("DELETE FROM %1").arg(SqlDialect::sqlName(table.name));
    // With no kept keys the statement deletes every row, and no empty IN list is built.
    if (!keptKeys.isEmpty())
        sql += QStringLiteral(" WHERE %1 NOT IN (%2)")
                   .arg(table.key, QStringList(keptKeys.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    db.exec(sql, keptKeys);
}

} // namespace

bool createTableIfMissing(DbConnection& db, const TableDef& table)
{
    // An existing table counts as success without its indexes being checked; createMissingIndexes
    // covers those.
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
        // The catch is outside the loop, so the first index that fails stops the ones after it.
        const QStringList present = db.dialect().indexNames(db.database(), table.name);
        for (const IndexDef& index : table.indexes)
            if (!present.contains(physicalIndexName(table.name, index.name), Qt::CaseInsensitive))
                runInTransaction(db, [&] { db.exec(createIndexStatement(table, index, db.dialect())); });
    } catch (const Error&) {
        // Queries find their rows without the index too.
    }
}

void addColumn(DbConnection& db, const QString& table, const QString& column, const QString& indexName,
               const QStringList& indexFields)
{
    // A missing table or an existing column does nothing, so the call can be repeated on every
    // start.
    if (!db.tableExists(table))
        return;
    if (db.columnNames(table).contains(column, Qt::CaseInsensitive))
        return;
    // The column's type and width come from the program's own table definition, not from the
    // database.
    const FieldDef* field = tableDefinition(table).field(column);
    if (!field)
        throw Error(QStringLiteral("%1 has no field %2.").arg(table, column));
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                    .arg(SqlDialect::sqlName(table), columnDefinition(db, *field)));
        if (!indexName.trimmed().isEmpty())
            db.exec(createIndexStatement(tableDefinition(table), {indexName.trimmed(), indexFields},
                                         db.dialect()));
    });
}

void upgradeDealerStatus(DbConnection& db)
{
    try {
        addColumn(db, QStringLiteral("DVDealer"), field::DealerStatus, QString(), {});
    } catch (const Error&) {
        // An older dealer table then simply goes on without the field.
    }
}

void upgradeRetiredFlag(DbConnection& db)
{
    addColumn(db, templateTable, field::IvRetired, QStringLiteral("byIvRetiredIvDescription"),
              {field::IvRetired, field::IvDescription});
}

TemplateImport importTemplates(DbConnection& db, const QString& exportFolder)
{
    const QString path = templateFilePath(exportFolder);
    if (!QFile::exists(path))
        return {};
    const TableDef& table = tableDefinition(templateTable);
    QList<QVariantMap> rows = templateRows(table, path);

    // A file that was present counts as imported even when it holds no records.
    TemplateImport result{.imported = true, .kept = {}};
    runInTransaction(db, [&] {
        // Usage is read inside the same transaction as the delete, so the kept set matches what is
        // deleted.
        const QSet<int> used = templatesInUse(db);
        QVariantList keptKeys;
        // Only stored templates that no row took are candidates. Of these, the ones in use are
        // kept and reported by description, and the rest are deleted.
        for (const StoredTemplate& left : keepTemplateKeys(db, table, rows)) {
            if (!used.contains(left.key.toInt()))
                continue;
            keptKeys.append(left.key);
            result.kept.append(left.description);
        }
        // Matched templates are deleted here too and come back in insertRows with their old keys.
        removeTemplatesBut(db, table, keptKeys);
        insertRows(db, table, rows);
    });

    const QString oldPath = QDir(exportFolder).filePath(templateTable + QStringLiteral(".old"));
    // The older .old file goes first because QFile::rename does not overwrite an existing target.
    // A failed rename leaves the import committed, which the message says.
    QFile::remove(oldPath);
    if (!QFile::rename(path, oldPath))
        throw Error(QStringLiteral("The templates were imported, but %1 could not be renamed to %2.")
                        .arg(path, oldPath));
    return result;
}

QString keptTemplatesMessage(const QStringList& descriptions)
{
    // The descriptions are separated by carriage returns, the same separator the message text
    // uses.
    return QStringLiteral("IvTplate.TXT no longer lists these templates, but series, title forms or orders "
                          "still use them, so they were kept:\r%1\rRetire them on the Inventory Templates "
                          "screen when they are no longer needed.")
        .arg(descriptions.join(QLatin1Char('\r')));
}

void exportTemplates(DbConnection& db, const QString& exportFolder)
{
    const TableDef& table = tableDefinition(templateTable);
    const QStringList fields = transferFields(table);
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(fields.join(QStringLiteral(", ")), SqlDialect::sqlName(table.name), table.key));
    QByteArray content;
    while (q.next()) {
        QStringList values;
        for (qsizetype i = 0; i < fields.size(); ++i)
            values.append(q.isNull(int(i)) ? QString() : q.value(int(i)).toString());
        // Each record ends with CR LF.
        content += formatCommaText(values).toLocal8Bit() + "\r\n";
    }
    const QString path = templateFilePath(exportFolder);
    QSaveFile file(path);
    // QSaveFile replaces the target only when commit succeeds, so a failed write leaves the
    // earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace dv
