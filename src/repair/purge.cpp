#include "repair/purge.h"

#include "core/errors.h"
#include "core/vocabularies.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/statement_cache.h"
#include "database/stock_ledger.h"
#include "database/stock_lock.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace dv {

StockLedger stampingLedger(DbConnection& db, const RecountStamp& stamp)
{
    StockLedger ledger(db, [clerk = stamp.clerk.left(8)] { return clerk; });
    ledger.setStampDay(stamp.modDate);
    return ledger;
}

int recountGroups(DbConnection& db, const RecountStamp& stamp)
{
    return stampingLedger(db, stamp).recountAllGroups();
}

int recountSeries(DbConnection& db, const RecountStamp& stamp)
{
    return stampingLedger(db, stamp).recountAllSeries();
}

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

// The temporary tables are emptied, never dropped: SQLite refuses to drop a table while any
// statement of the connection is still reading.

QString moment(const QDateTime& purgeDate)
{
    return purgeDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Fills PurgedSeries with the used-up series received before `purgeDate`'s day. Item by item:
// every item in a status the purge takes (nothing Available, at a dealer or blank); without
// items: nothing in the vault and nothing in any group shipped from it. A series stays while a group shipped
// from it stays (one received from the purge date on, holding something, or whose packing list is still to
// print): the group would otherwise name a series that no longer exists.
void choosePurgedSeries(DbConnection& db, const QDateTime& purgeDate)
{
    // The statuses the purge takes, as the stock ledger's allowed moves give them.
    const QStringList usedUp = allowedMove(StockMover::Purge).from;
    db.exec(
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS PurgedSeries (MasterIdCode INTEGER PRIMARY KEY)"));
    db.exec(QStringLiteral("DELETE FROM PurgedSeries"));
    db.exec(QStringLiteral(
                "INSERT INTO PurgedSeries SELECT m.MasterIdCode FROM IvMaster m "
                "LEFT JOIN IvTplate t ON t.TemplateIdCode = m.TemplateID "
                "WHERE m.IvRcvdDate < ? AND (m.IvSerialBeg IS NULL OR m.IvSerialBeg <> 'N/A') AND CASE "
                "WHEN t.IvType = 'D' THEN NOT EXISTS (SELECT 1 FROM IvDetail d WHERE d.IvMasterID = "
                "m.MasterIdCode AND (d.IvStat IS NULL OR d.IvStat NOT IN (%1))) "
                "ELSE COALESCE(m.IvAvailable, 0) = 0 AND NOT EXISTS (SELECT 1 FROM IvGroups g WHERE "
                "g.IvMasterID = m.MasterIdCode AND COALESCE(g.IvAvailable, 0) <> 0) END "
                "AND NOT EXISTS (SELECT 1 FROM IvGroups g WHERE g.IvMasterID = m.MasterIdCode AND NOT "
                "(g.IvRcvdDate < ? AND COALESCE(g.IvAvailable, 0) = 0 AND g.IvPrint = 1))")
                .arg(placeholders(int(usedUp.size()))),
            QVariantList{purgeDate.date().toString(dateFormat)} +
                QVariantList(usedUp.cbegin(), usedUp.cend()) + QVariantList{moment(purgeDate)});
}

// The groups received before the moment bound to it that hold nothing, whose packing list was
// printed and whose series is gone or is being purged (with no items of their own, they lose
// nothing when the series' items go).
const QString emptyGroups = QStringLiteral(
    "SELECT g.GroupIdCode FROM IvGroups g WHERE g.IvRcvdDate < ? AND COALESCE(g.IvAvailable, 0) = 0 "
    "AND g.IvPrint = 1 AND NOT EXISTS (SELECT 1 FROM IvDetail d WHERE d.IvGroupID = g.GroupIdCode "
    "AND d.IvMasterID NOT IN (SELECT MasterIdCode FROM PurgedSeries)) "
    "AND NOT EXISTS (SELECT 1 FROM IvMaster m WHERE m.MasterIdCode = g.IvMasterID "
    "AND m.MasterIdCode NOT IN (SELECT MasterIdCode FROM PurgedSeries))");

QString text(const QSqlQuery& q, int column)
{
    return q.value(column).toString();
}

QList<int> keysOf(const DbConnection& db, const QString& sql)
{
    QSqlQuery q = db.exec(sql + QStringLiteral(" ORDER BY 1"));
    QList<int> keys;
    while (q.next())
        keys.append(q.value(0).toInt());
    return keys;
}

} // namespace

PurgeListing listPurge(DbConnection& db, const QDateTime& purgeDate)
{
    PurgeListing listing;
    runInTransaction(db, [&] {
        choosePurgedSeries(db, purgeDate);
        QSqlQuery series = db.exec(QStringLiteral(
            "SELECT m.MasterIdCode, t.IvDescription, m.IvSerialBeg, m.IvSerialEnd, m.IvRcvdDate FROM "
            "IvMaster m "
            "JOIN PurgedSeries p ON p.MasterIdCode = m.MasterIdCode "
            "LEFT JOIN IvTplate t ON t.TemplateIdCode = m.TemplateID ORDER BY m.IvRcvdDate, m.MasterIdCode"));
        while (series.next())
            listing.series.append({series.value(0).toInt(), text(series, 1), text(series, 2), text(series, 3),
                                   text(series, 4).left(10)});
        series.finish();
        QSqlQuery groups = db.exec(
            QStringLiteral(
                "SELECT g.GroupIdCode, d.Name, g.IvSerialBeg, g.IvSerialEnd, g.IvRcvdDate FROM IvGroups g "
                "LEFT JOIN DVDealer d ON d.DealerIdCode = g.IvDealerID WHERE g.GroupIdCode IN (%1) "
                "ORDER BY g.IvRcvdDate, g.GroupIdCode")
                .arg(emptyGroups),
            {moment(purgeDate)});
        while (groups.next())
            listing.groups.append({groups.value(0).toInt(), text(groups, 1), text(groups, 2), text(groups, 3),
                                   text(groups, 4).left(10)});
        groups.finish();
        db.exec(QStringLiteral("DELETE FROM PurgedSeries"));
    });
    return listing;
}

PurgeOutcome purgeInventory(DbConnection& db, const QDateTime& purgeDate)
{
    PurgeOutcome outcome;
    runInTransaction(db, [&] {
        lockAllStock(db);
        choosePurgedSeries(db, purgeDate);
        // The groups first, while their series are still there to tell them apart.
        db.exec(
            QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS PurgedGroups (GroupIdCode INTEGER PRIMARY KEY)"));
        db.exec(QStringLiteral("DELETE FROM PurgedGroups"));
        db.exec(QStringLiteral("INSERT INTO PurgedGroups %1").arg(emptyGroups), {moment(purgeDate)});
        StockLedger ledger(db, {});
        const StockLedger::Removed removed =
            ledger.purgeSeries(keysOf(db, QStringLiteral("SELECT MasterIdCode FROM PurgedSeries")));
        outcome.series = removed.series;
        outcome.items = removed.items;
        outcome.history = removed.history;
        outcome.orderLines =
            db.exec(QStringLiteral("DELETE FROM IvOrders WHERE IvGroupID IN (SELECT GroupIdCode "
                                   "FROM PurgedGroups)"))
                .numRowsAffected();
        outcome.groups =
            ledger.purgeGroups(keysOf(db, QStringLiteral("SELECT GroupIdCode FROM PurgedGroups")));
        const QString titleSeriesUse = db.tableExists(QStringLiteral("TitleMtr"))
                                           ? QStringLiteral("AND NOT EXISTS (SELECT 1 FROM TitleMtr s WHERE "
                                                            "s.TemplateID = IvTplate.TemplateIdCode)")
                                           : QString();
        outcome.templates = db.exec(QStringLiteral("DELETE FROM IvTplate WHERE IvDescription IS NULL "
                                                   "AND (IvTagType IS NULL OR IvTagType <> 'T') "
                                                   "AND NOT EXISTS (SELECT 1 FROM IvMaster m WHERE "
                                                   "m.TemplateID = IvTplate.TemplateIdCode) ") +
                                    titleSeriesUse)
                                .numRowsAffected();
        db.exec(QStringLiteral("DELETE FROM PurgedSeries"));
        db.exec(QStringLiteral("DELETE FROM PurgedGroups"));
    });
    // The deletions are committed whatever the compaction does; a statement still reading
    // elsewhere on the connection makes it fail, and the file stays its size until the next one.
    try {
        db.exec(db.dialect().compactStatement());
        outcome.compacted = true;
    } catch (const Error&) {
    }
    return outcome;
}

void clearTemporaryFiles(const QString& temporaryFolder)
{
    const QDir folder(temporaryFolder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

QDateTime defaultPurgeDate(const QDateTime& now)
{
    return now.addDays(-1095);
}

} // namespace dv
