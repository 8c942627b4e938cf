// The stock ledger's set moves that keep the books: the purge's removals and recounts, and
// the supervised repair's mends.
#include "core/vocabularies.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/statement_cache.h"
#include "database/stock_ledger.h"
#include "database/stock_recounts.h"
#include "database/stock_statements.h"

namespace dv {

namespace {

// Builds "column IN (?, ?, …)" with a fixed kKeysPerChunk placeholders, so every chunk runs the
// same statement text and the one cached statement is reused.
QString inChunk(const QString& column)
{
    return QStringLiteral("%1 IN (%2)").arg(column, placeholders(kKeysPerChunk));
}

} // namespace

// Sets IvAvailable of every row of the recount's table to its recounted value in one statement,
// stamping only the rows that change, and returns their number.
int StockLedger::recountAll(const RecountQuery& recount)
{
    // The count expression appears twice, in SET and in WHERE. A NULL IvAvailable compares as -1,
    // so it is written unless the count is -1. For example, a group with 5 held items and
    // IvAvailable 5 is skipped, while IvAvailable 4 becomes 5 and is stamped.
    const QString sql = QStringLiteral("UPDATE %1 SET IvAvailable = (%3), IvModDate = ?, IvClerk = ? "
                                       "WHERE %2 IN (%4) AND COALESCE(IvAvailable, -1) <> (%3)")
                            .arg(recount.table, recount.key, recount.count, recount.rowsOfTable);
    return runInTransaction(m_db, [&] {
        QSqlQuery& q = m_db.cached(sql);
        // The order follows the placeholders: the count's parameters for SET, then the day and the
        // clerk, then the count's parameters again for the WHERE.
        bindAll(q, recount.countParams + QVariantList{today(), clerkValue()} + recount.countParams);
        DbConnection::run(q);
        const int rows = q.numRowsAffected();
        q.finish();
        // The table is marked as changed even when no row changed.
        changed(recount.table);
        return rows;
    });
}

int StockLedger::recountAllGroups()
{
    return recountAll(groupRecount());
}

int StockLedger::recountAllSeries()
{
    return recountAll(seriesRecount());
}

// Why the purge may not take the series: the first of their items that the purge's line of
// the allowed moves does not take.
QString StockLedger::purgeRefusal(const QList<int>& masterIds) const
{
    // The statuses the purge's line takes items from; an item whose status is in none of them, or
    // is NULL, blocks the purge.
    const QStringList usedUp = allowedMove(StockMover::Purge).from;
    QSqlQuery& q =
        m_db.cached(QStringLiteral("SELECT d.IvSerial, d.IvStat, d.IvGroupID FROM IvDetail d WHERE d.%1 AND "
                                   "(d.IvStat IS NULL OR d.IvStat NOT IN (%2)) ORDER BY d.DetailIdCode")
                        .arg(inChunk(field::IvMasterID), placeholders(int(usedUp.size()))));
    QString refused;
    for (const QVariantList& chunk : keyChunks(masterIds)) {
        // The chunk's keys first, then the statuses, matching the order of the placeholders.
        bindAll(q, chunk + QVariantList(usedUp.cbegin(), usedUp.cend()));
        DbConnection::run(q);
        // The first blocking item stops the search: the lowest DetailIdCode within the first chunk
        // that has one. The refusal then names that item.
        if (q.next()) {
            const RecordReader r(q);
            // An empty status asks whether the purge may take the item where it stands; the group
            // flag is true for any IvGroupID above zero.
            refused = moveRefusal(
                StockMover::Purge,
                {{r.text(field::IvSerial), r.text(field::IvStat), r.integer(field::IvGroupID) > 0, true}},
                QString());
            break;
        }
    }
    q.finish();
    return refused;
}

StockLedger::Removed StockLedger::purgeSeries(const QList<int>& masterIds)
{
    const StockTables& tables = stockTables(StockKind::Items);
    return runInTransaction(m_db, [&] {
        Removed removed;
        // An empty list removes nothing and skips the check.
        if (masterIds.isEmpty())
            return removed;
        // The whole list is checked before anything is deleted, so a refusal leaves every row in
        // place.
        if (const QString refused = purgeRefusal(masterIds); !refused.isEmpty())
            throw StockMoveRefused(refused);
        // History goes first: its subquery finds the items through IvDetail by series, so once the
        // items were deleted their history would no longer match.
        removed.history = runPerChunk(
            m_db,
            QStringLiteral("DELETE FROM %1 WHERE IvDetailID IN (SELECT d.DetailIdCode FROM %2 d WHERE d.%3)")
                .arg(tables.history, tables.detail, inChunk(field::IvMasterID)),
            {}, masterIds);
        removed.items = runPerChunk(
            m_db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(tables.detail, inChunk(field::IvMasterID)),
            {}, masterIds);
        removed.series = runPerChunk(
            m_db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(tables.series, inChunk(field::MasterIdCode)),
            {}, masterIds);
        changed(tables.history);
        changed(tables.detail);
        changed(tables.series);
        return removed;
    });
}

int StockLedger::purgeGroups(const QList<int>& groupIds)
{
    return runInTransaction(m_db, [&] {
        // An empty list removes nothing.
        if (groupIds.isEmpty())
            return 0;
        // Finds a group in the chunk that still counts stock (NULL taken as 0) or that any item
        // names as its group.
        QSqlQuery& q = m_db.cached(
            QStringLiteral("SELECT g.GroupIdCode FROM IvGroups g WHERE g.%1 AND (COALESCE(g.IvAvailable, 0) "
                           "<> 0 OR EXISTS (SELECT 1 FROM IvDetail d WHERE d.IvGroupID = g.GroupIdCode))")
                .arg(inChunk(field::GroupIdCode)));
        for (const QVariantList& chunk : keyChunks(groupIds)) {
            bindAll(q, chunk);
            DbConnection::run(q);
            if (q.next()) {
                const int held = q.value(0).toInt();
                // The statement is finished before the throw, so the cached query is not left
                // open.
                q.finish();
                throw StockMoveRefused(
                    QStringLiteral("The purge does not remove dealer group %1 while it holds stock.")
                        .arg(held));
            }
        }
        q.finish();
        // Deletion starts only after every chunk has passed the check.
        const int removed = runPerChunk(
            m_db, QStringLiteral("DELETE FROM IvGroups WHERE %1").arg(inChunk(field::GroupIdCode)), {},
            groupIds);
        changed(QStringLiteral("IvGroups"));
        return removed;
    });
}

int StockLedger::removeOrphanHistory(StockKind kind)
{
    const StockTables& tables = stockTables(kind);
    // When either table is missing there is nothing to compare against, so nothing is deleted and
    // 0 is returned.
    if (!m_db.tableExists(tables.history) || !m_db.tableExists(tables.detail))
        return 0;
    // Removes the history rows whose IvDetailID matches no detail row; the count of deleted rows
    // is returned.
    QSqlQuery& q = m_db.cached(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 d WHERE "
                                              "d.DetailIdCode = %1.IvDetailID)")
                                   .arg(tables.history, tables.detail));
    DbConnection::run(q);
    const int rows = q.numRowsAffected();
    q.finish();
    changed(tables.history);
    return rows;
}

} // namespace dv
