#pragma once

#include "database/sql_dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Integer;
    int width = 0;               // characters, for Char
    bool addedByUpgrade = false; // not in the creation statement; added right after
};

struct IndexDef
{
    QString name;
    QStringList fields;
};

// One table: its fields in physical order, its key (empty: none) and its
// secondary indexes in creation order.
struct TableDef
{
    QString name;
    QList<FieldDef> fields;
    QString key;
    QList<IndexDef> indexes;

    // Field names compare without case, as the screens spell some differently.
    const FieldDef* field(const QString& fieldName) const;
    const IndexDef* index(const QString& indexName) const;
    QStringList fieldNames() const;
};

// The fourteen stored tables and the program's own HostFiles, OrderImports, PendingShipments,
// PendingExceptions, PendingOrders, HostFileRefusals and DVLock, as schema_fields.h declares
// them.
const QList<TableDef>& schema();
// The table named `name`; throws dv::Error for an unknown name.
const TableDef& tableDefinition(const QString& name);

// The name an index has in the database. Index names are unique per database in
// SQL engines (not per table), and several tables share index names such as
// byMasterID, so the table name goes in front: "IvDetail_byMasterID".
QString physicalIndexName(const QString& table, const QString& index);

// CREATE TABLE and CREATE INDEX statements of `table`, in the order they run.
QStringList createStatements(const TableDef& table, const SqlDialect& dialect);
// The columns an index of `table` holds in the database: its fields, then the table's key
// where the engine does not end every index in it by itself (SqlDialect::indexesEndInKey),
// so that on every engine the entries with equal fields follow the key and a query for
// the first of them by key reads one entry.
QStringList indexColumns(const TableDef& table, const IndexDef& index, const SqlDialect& dialect);
// The CREATE INDEX statement of one index of `table`.
QString createIndexStatement(const TableDef& table, const IndexDef& index, const SqlDialect& dialect);

} // namespace dv
