/*
 * Builds the SQL texts of the stock ledger for either kind of stock, choosing the tables by
 * StockKind. The texts hold only placeholders, and each function's description gives the order in
 * which the caller must bind them. Chunked statements always name kKeysPerChunk keys, so a
 * prepared text can be reused for every chunk.
 */
#include "database/stock_statements.h"

#include "database/field_names.h"
#include "database/statement_cache.h"

namespace dv {

const StockTables& stockTables(StockKind kind)
{
    // Function-local statics: built on the first call, then shared by reference.
    static const StockTables items{QStringLiteral("IvDetail"), QStringLiteral("IvMaster"),
                                   QStringLiteral("IvHistry"), true};
    static const StockTables forms{QStringLiteral("TitleDtl"), QStringLiteral("TitleMtr"),
                                   QStringLiteral("THistory"), false};
    // Any kind other than Items gets the title form tables.
    return kind == StockKind::Items ? items : forms;
}

namespace stock_sql {

namespace {

QString chunkCondition(const QString& key)
{
    // Always exactly kKeysPerChunk placeholders, whatever the number of real keys, so every chunk
    // binds that many values.
    return QStringLiteral("%1 IN (%2)").arg(key, placeholders(kKeysPerChunk));
}

QString historyColumns(const StockTables& tables)
{
    // The column order here must match the order of the SELECT lists in both history statements,
    // with IvDealerID last.
    return QStringLiteral("IvDetailID, IvOldStat, IvNewStat, IvAction, IvModDate, IvClerk") +
           (tables.historyHasDealer ? QStringLiteral(", IvDealerID") : QString());
}

} // namespace

QString selectChunk(const QString& table, const QString& key)
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, chunkCondition(key));
}

QString selectOfSeries(const QString& table)
{
    return QStringLiteral("SELECT * FROM %1 WHERE IvMasterID = ? ORDER BY DetailIdCode").arg(table);
}

QString selectOne(const QString& table, const QString& key)
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key);
}

QString historyOfChunk(const StockTables& tables)
{
    // Placeholder order of the whole statement: new status, then the kActionSlots WHEN/THEN pairs,
    // the ELSE action, time, clerk, for items the flag and new dealer, and last the chunk keys.
    // That is 1 + 24 + 1 + 2 + 2 = 30 values before the keys for items, and 28 for forms. A NULL
    // old status matches no WHEN and takes the ELSE action.
    QString actions = QStringLiteral("CASE d.IvStat");
    for (int slot = 0; slot < kActionSlots; ++slot)
        actions += QStringLiteral(" WHEN ? THEN ?");
    actions += QStringLiteral(" ELSE ? END");
    const QString dealer = tables.historyHasDealer
                               ? QStringLiteral(", CASE WHEN ? = 1 THEN ? ELSE d.IvDealerID END")
                               : QString();
    return QStringLiteral(
               "INSERT INTO %1 (%2) SELECT d.DetailIdCode, d.IvStat, COALESCE(?, d.IvStat), %3, ?, ?%4 "
               "FROM %5 d WHERE d.%6")
        .arg(tables.history, historyColumns(tables), actions, dealer, tables.detail,
             chunkCondition(field::DetailIdCode));
}

QString historyOfNewSeries(const StockTables& tables)
{
    const QString dealer = tables.historyHasDealer ? QStringLiteral(", d.IvDealerID") : QString();
    // The old status is NULL because the rows are new. For items the dealer comes from the row
    // itself, so only action, time, clerk and then IvMasterID are bound.
    return QStringLiteral("INSERT INTO %1 (%2) SELECT d.DetailIdCode, NULL, d.IvStat, ?, ?, ?%3 FROM %4 d "
                          "WHERE d.IvMasterID = ?")
        .arg(tables.history, historyColumns(tables), dealer, tables.detail);
}

QString updateChunk(const QString& table, const QString& key, const QStringList& fields, MoveStamp stamp)
{
    // Bind order: each field's value in the order of `fields`, then the date, then the clerk when
    // DateAndClerk, then the chunk keys. DateOnly leaves IvClerk as it was.
    QStringList sets;
    for (const QString& name : fields)
        sets.append(name + QStringLiteral(" = ?"));
    sets.append(QStringLiteral("IvModDate = ?"));
    if (stamp == MoveStamp::DateAndClerk)
        sets.append(QStringLiteral("IvClerk = ?"));
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(table, sets.join(QStringLiteral(", ")), chunkCondition(key));
}

QString recountSeries(const StockTables& tables)
{
    // The subquery correlates on the series table's plain name, so the outer table takes no alias.
    // Bind order: status, date, clerk, then the chunk keys.
    return QStringLiteral("UPDATE %1 SET IvAvailable = (SELECT COUNT(*) FROM %2 d WHERE d.IvMasterID = "
                          "%1.MasterIdCode AND d.IvStat = ?), IvModDate = ?, IvClerk = ? WHERE %3")
        .arg(tables.series, tables.detail, chunkCondition(field::MasterIdCode));
}

QString recountGroups()
{
    // Bind order: the two held statuses, date, clerk, then the chunk keys.
    return QStringLiteral(
               "UPDATE IvGroups SET IvAvailable = (SELECT COUNT(*) FROM IvDetail d WHERE d.IvGroupID = "
               "IvGroups.GroupIdCode AND d.IvStat IN (?, ?)), IvModDate = ?, IvClerk = ? WHERE %1")
        .arg(chunkCondition(field::GroupIdCode));
}

QString insertRows(const QString& table, const QStringList& fields, int rows)
{
    // One placeholder group per row. For example, 3 fields and 2 rows give "VALUES (?, ?, ?), (?,
    // ?, ?)", bound row by row.
    const QString row = QStringLiteral("(%1)").arg(placeholders(int(fields.size())));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table, fields.join(QStringLiteral(", ")), QStringList(rows, row).join(QStringLiteral(", ")));
}

QString deleteHistoryOfSeries(const StockTables& tables)
{
    // Finds the history through the series' items, so it must run before deleteItemsOfSeries; once
    // the items are gone, the subquery matches nothing.
    return QStringLiteral(
               "DELETE FROM %1 WHERE IvDetailID IN (SELECT DetailIdCode FROM %2 WHERE IvMasterID = ?)")
        .arg(tables.history, tables.detail);
}

QString deleteItemsOfSeries(const StockTables& tables)
{
    return QStringLiteral("DELETE FROM %1 WHERE IvMasterID = ?").arg(tables.detail);
}

QString deleteSeriesRow(const StockTables& tables)
{
    return QStringLiteral("DELETE FROM %1 WHERE MasterIdCode = ?").arg(tables.series);
}

} // namespace stock_sql

} // namespace dv
