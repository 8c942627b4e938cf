#include "repair/books_repair.h"

#include "core/errors.h"
#include "core/log_file.h"
#include "core/vocabularies.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/stock_lock.h"

namespace dv {

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

QVariant clerkValue(const RecountStamp& stamp)
{
    return stamp.clerk.isEmpty() ? QVariant() : QVariant(stamp.clerk.left(8));
}

// Available items are in the vault: they leave the group and the dealer they still name.
QStringList releaseAvailableItems(DbConnection& db, const RecountStamp& stamp)
{
    const QVariantList available{item_status::Available};
    const QStringList changes = rowTexts(
        db,
        QStringLiteral("SELECT d.DetailIdCode, d.IvSerial, %1 FROM IvDetail d WHERE d.IvStat = ? AND %2 "
                       "ORDER BY d.DetailIdCode")
            .arg(itemHoldersShown, availableItemsHeld),
        available,
        QStringLiteral("item %1 (serial %2) is Available: taken out of group %3 and from dealer %4."));
    db.exec(
        QStringLiteral("UPDATE IvDetail SET IvGroupID = -1, IvDealerID = NULL, IvModDate = ?, IvClerk = ? "
                       "WHERE DetailIdCode IN (SELECT d.DetailIdCode FROM IvDetail d "
                       "WHERE d.IvStat = ? AND %1)")
            .arg(availableItemsHeld),
        {stamp.modDate.toString(dateFormat), clerkValue(stamp), item_status::Available});
    return changes;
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

QStringList recountGroupsLogged(DbConnection& db, const RecountStamp& stamp)
{
    const QStringList changes = recountChanges(
        db, groupRecount(), QStringLiteral("group %1 recounted: %2 held by the dealer before, %3 now."));
    recountGroups(db, stamp);
    return changes;
}

QStringList recountSeriesLogged(DbConnection& db, const RecountStamp& stamp)
{
    const QStringList changes = recountChanges(
        db, seriesRecount(), QStringLiteral("series %1 recounted: %2 available before, %3 now."));
    recountSeries(db, stamp);
    return changes;
}

// History rows of `historyTable` whose item in `itemTable` no longer exists are removed.
QStringList removeOrphanHistory(DbConnection& db, const QString& historyTable, const QString& itemTable,
                                const QString& pattern)
{
    if (!db.tableExists(historyTable) || !db.tableExists(itemTable))
        return {};
    const QString orphans =
        QStringLiteral("SELECT h.HistoryIdCode FROM %1 h WHERE NOT EXISTS (SELECT 1 FROM %2 d "
                       "WHERE d.DetailIdCode = h.IvDetailID)")
            .arg(historyTable, itemTable);
    const QStringList changes =
        rowTexts(db,
                 QStringLiteral("SELECT HistoryIdCode, COALESCE(CAST(IvDetailID AS TEXT), 'none') FROM %1 "
                                "WHERE HistoryIdCode IN (%2) ORDER BY HistoryIdCode")
                     .arg(historyTable, orphans),
                 {}, pattern);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE HistoryIdCode IN (%2)").arg(historyTable, orphans));
    return changes;
}

QStringList mend(DbConnection& db, const RecountStamp& stamp)
{
    QStringList changes = releaseAvailableItems(db, stamp);
    changes += recountGroupsLogged(db, stamp);
    changes += recountSeriesLogged(db, stamp);
    changes +=
        removeOrphanHistory(db, QStringLiteral("IvHistry"), QStringLiteral("IvDetail"),
                            QStringLiteral("history row %1 of item %2, which does not exist, removed."));
    changes += removeOrphanHistory(
        db, QStringLiteral("THistory"), QStringLiteral("TitleDtl"),
        QStringLiteral("history row %1 of title form %2, which does not exist, removed."));
    return changes;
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
            const QStringList changes = mend(db, stamp);
            // Every line is in the log before the changes are: none is made unrecorded.
            for (const QString& change : changes) {
                log.add(change);
                ++logged;
            }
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
