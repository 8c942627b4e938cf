/*
 * Expands schema_fields.h once into the table definitions, looks tables, fields and indexes up by
 * name without regard to case, and turns a table definition into the SQL that creates it through a
 * SqlDialect. schema() builds the list on first use and keeps it for the program's life, so the
 * pointers and references the lookups return stay valid.
 */
#include "database/schema.h"

#include "core/errors.h"
#include "database/field_names.h"

namespace dv {

namespace {

// The tables as schema_fields.h declares them.
QList<TableDef> buildSchema()
{
    using namespace field; // the index fields, by their bare names
    QList<TableDef> tables;
    // Appends to the table declared last, so each DV_FIELD in schema_fields.h must come after a
    // DV_TABLE.
    const auto addField = [&](const QString& name, FieldType type, int width, bool addedByUpgrade) {
        tables.last().fields.append(FieldDef{name, type, width, addedByUpgrade});
    };
// The key is taken from the field:: name constant; the fields and indexes start empty and the
// macros below fill them.
#define DV_TABLE(table, key) tables.append(TableDef{QStringLiteral(#table), {}, field::key, {}});
#define DV_INDEX(index, ...) tables.last().indexes.append(IndexDef{QStringLiteral(#index), {__VA_ARGS__}});
#define DV_FIELD(name, type, width) addField(field::name, FieldType::type, width, false);
// A name another table already declared adds its field here just like a first declaration.
#define DV_FIELD_AGAIN(name, type, width) DV_FIELD(name, type, width)
// Marked so that createStatements leaves it out of CREATE TABLE.
#define DV_FIELD_ADDED(name, type, width) addField(field::name, FieldType::type, width, true);
#include "database/schema_fields.h"
#undef DV_TABLE
#undef DV_INDEX
#undef DV_FIELD
#undef DV_FIELD_AGAIN
#undef DV_FIELD_ADDED
    return tables;
}

} // namespace

const FieldDef* TableDef::field(const QString& fieldName) const
{
    for (const FieldDef& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const IndexDef* TableDef::index(const QString& indexName) const
{
    for (const IndexDef& i : indexes)
        if (i.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

QStringList TableDef::fieldNames() const
{
    QStringList names;
    for (const FieldDef& f : fields)
        names.append(f.name);
    return names;
}

const QList<TableDef>& schema()
{
    static const QList<TableDef> schema = buildSchema();
    return schema;
}

const TableDef& tableDefinition(const QString& name)
{
    for (const TableDef& t : schema())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    // An unknown name is an error here rather than a null result.
    throw Error(QStringLiteral("Unknown table %1").arg(name));
}

QString physicalIndexName(const QString& table, const QString& index)
{
    return table + QLatin1Char('_') + index;
}

QStringList createStatements(const TableDef& table, const SqlDialect& dialect)
{
    QStringList columns;
    for (const FieldDef& f : table.fields) {
        if (f.addedByUpgrade)
            continue;
        // The counting field takes the dialect's whole key clause, which also makes it the primary
        // key.
        columns.append(f.type == FieldType::AutoInc
                           ? dialect.autoIncKeyColumn(f.name)
                           : f.name + QLatin1Char(' ') + dialect.columnType(f.type, f.width));
    }
    QStringList statements{QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(SqlDialect::sqlName(table.name), columns.join(QStringLiteral(", ")))};
    for (const IndexDef& i : table.indexes)
        statements.append(createIndexStatement(table, i, dialect));
    return statements;
}

QStringList indexColumns(const TableDef& table, const IndexDef& index, const SqlDialect& dialect)
{
    QStringList columns = index.fields;
    // With IvDetail's byMasterIDStat on an engine whose indexes do not end in the key, the columns
    // become IvMasterID, IvStat, DetailIdCode; on SQLite they stay IvMasterID, IvStat. A key
    // already among the fields is not added again.
    if (!dialect.indexesEndInKey() && !table.key.isEmpty() &&
        !columns.contains(table.key, Qt::CaseInsensitive))
        columns.append(table.key);
    return columns;
}

QString createIndexStatement(const TableDef& table, const IndexDef& index, const SqlDialect& dialect)
{
    // The key is never blank: it goes in plain order, the order the queries sort it in.
    QStringList fields;
    for (const QString& field : indexColumns(table, index, dialect))
        fields.append(field == table.key ? field : dialect.orderedField(field, false));
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(physicalIndexName(table.name, index.name), SqlDialect::sqlName(table.name),
             fields.join(QStringLiteral(", ")));
}

} // namespace dv
