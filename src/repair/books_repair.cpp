#include "repair/books_repair.h"

#include "core/errors.h"
#include "core/log_file.h"
#include "core/vocabularies.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/stock_lock.h"
#include "database/stock_statements.h"

#include <QSqlQuery>

namespace dv {

namespace {

// The Available items that still name a group or a dealer (Available bound).
QString availableHeld()
{
    return QStringLiteral("FROM IvDetail d WHERE d.IvStat = ? AND %1 ORDER BY d.DetailIdCode")
        .arg(availableItemsHeld);
}

// Available items are in the vault: they are to leave the group and the dealer they still name.
QStringList availableItemsToRelease(const DbConnection& db)
{
    return rowTexts(
        db, QStringLiteral("SELECT d.DetailIdCode, d.IvSerial, %1 %2").arg(itemHoldersShown, availableHeld()),
        {item_status::Available},
        QStringLiteral("item %1 (serial %2) is Available: taken out of group %3 and from dealer %4."));
}

QList<int> availableItemsHeldKeys(const DbConnection& db)
{
    QList<int> keys;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT d.DetailIdCode %1").arg(availableHeld()), {item_status::Available});
    while (q.next())
        keys.append(q.value(0).toInt());
    return keys;
}

// The rows whose IvAvailable `recount` changes, as the recount chooses them: one line each with
// the count before and after.
QStringList recountChanges(const DbConnection& db, const RecountQuery& recount, const QString& pattern)
{
    QVariantList params = recount.countParams;
    params << recount.countParams;
    return rowTexts(db,
                    QStringLiteral("SELECT %2, COALESCE(CAST(IvAvailable AS TEXT), 'empty'), (%3) FROM %1 "
                                   "WHERE %2 IN (%4) AND COALESCE(IvAvailable, -1) <> (%3) ORDER BY %2")
                        .arg(recount.table, recount.key, recount.count, recount.rowsOfTable),
                    params, pattern);
}

// History rows of items (or forms) that no longer exist: to be removed.
QStringList orphanHistory(const DbConnection& db, StockKind kind, const QString& pattern)
{
    const StockTables& tables = stockTables(kind);
    if (!db.tableExists(tables.history) || !db.tableExists(tables.detail))
        return {};
    return rowTexts(
        db,
        QStringLiteral("SELECT h.HistoryIdCode, COALESCE(CAST(h.IvDetailID AS TEXT), 'none') FROM %1 h "
                       "WHERE NOT EXISTS (SELECT 1 FROM %2 d WHERE d.DetailIdCode = h.IvDetailID) "
                       "ORDER BY h.HistoryIdCode")
            .arg(tables.history, tables.detail),
        {}, pattern);
}

// What the repair sets right, one line each, read before anything changes: taking Available
// items out of their groups changes no count, so the recounts read the same before and after.
QStringList changesToMake(const DbConnection& db)
{
    return availableItemsToRelease(db) +
           recountChanges(db, groupRecount(),
                          QStringLiteral("group %1 recounted: %2 held by the dealer before, %3 now.")) +
           recountChanges(db, seriesRecount(),
                          QStringLiteral("series %1 recounted: %2 available before, %3 now.")) +
           orphanHistory(db, StockKind::Items,
                         QStringLiteral("history row %1 of item %2, which does not exist, removed.")) +
           orphanHistory(db, StockKind::TitleForms,
                         QStringLiteral("history row %1 of title form %2, which does not exist, removed."));
}

// The changes, through the stock ledger's moves of the repair.
void mend(DbConnection& db, const RecountStamp& stamp)
{
    StockLedger ledger = stampingLedger(db, stamp);
    ledger.takeOutOfGroups(availableItemsHeldKeys(db));
    ledger.recountAllGroups();
    ledger.recountAllSeries();
    ledger.removeOrphanHistory(StockKind::Items);
    ledger.removeOrphanHistory(StockKind::TitleForms);
}

} // namespace

QStringList BooksRepairOutcome::lines() const
{
    QStringList out;
    if (changes.isEmpty()) {
        out.append(QStringLiteral("The repair changed nothing."));
    } else {
        out.append(QStringLiteral("The repair made %1 changes:").arg(changes.size()));
        for (const QString& change : changes)
            out.append(QStringLiteral("  ") + change);
    }
    if (!remaining.balanced())
        out.append(QStringLiteral("Left to the supervisor:"));
    out += remaining.lines();
    return out;
}

BooksRepairOutcome repairBooks(DbConnection& db, const RecountStamp& stamp, const LogFile& log)
{
    BooksRepairOutcome outcome;
    qsizetype logged = 0;
    try {
        outcome.changes = runInTransaction(db, [&] {
            lockAllStock(db);
            const QStringList changes = changesToMake(db);
            // Every line is in the log before the changes are: none is made unrecorded.
            for (const QString& change : changes) {
                log.add(change);
                ++logged;
            }
            mend(db, stamp);
            return changes;
        });
    } catch (const Error& e) {
        if (logged > 0) {
            try {
                log.add(
                    QStringLiteral("The %1 changes above were rolled back: %2").arg(logged).arg(e.message()));
            } catch (const Error&) {
            }
        }
        throw;
    }
    outcome.remaining = checkConsistency(db);
    return outcome;
}

std::unique_ptr<LogFile> openBooksRepairLog(const QString& logsFolder)
{
    return LogFile::inFolder(logsFolder, QStringLiteral("BooksRepair.log"), true);
}

} // namespace dv
