#pragma once

#include "database/stock_ledger.h"
#include "database/stock_recounts.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

namespace dv {

class DbConnection;

// The record stamp the recounts put on the rows whose count they change.
struct RecountStamp
{
    QDate modDate;
    QString clerk;
};

// The stock ledger on `db` that stamps as `stamp` says.
StockLedger stampingLedger(DbConnection& db, const RecountStamp& stamp);

// Sets IvAvailable of every group of an item-by-item template (IvType "D") to its items held
// by the dealer (G or S), and of every such series to its Available items, through the stock
// ledger; only the rows whose count changes are written, and they get `stamp`. Series and
// groups of "N" and "Q" templates have no items and keep their counters. One statement each;
// returns the rows changed.
int recountGroups(DbConnection& db, const RecountStamp& stamp);
int recountSeries(DbConnection& db, const RecountStamp& stamp);

// What a purge removed.
struct PurgeOutcome
{
    int series = 0, items = 0, history = 0, groups = 0, orderLines = 0, templates = 0;
    bool compacted = false; // false: the compaction could not run (the deletions stand)
};

// One row of the purge screen's grids: a series or a group that the purge removes.
struct PurgeRow
{
    int id = 0;
    QString name; // the series' template description, or the group's dealer
    QString serialBeg, serialEnd;
    QString received; // ISO date
};

// What a purge at `purgeDate` would remove, chosen as purgeInventory() chooses.
struct PurgeListing
{
    QList<PurgeRow> series, groups;
};
PurgeListing listPurge(DbConnection& db, const QDateTime& purgeDate);

// Removes, in one transaction, the used-up series received before `purgeDate`'s day (not the
// "N/A" quantity-only ones, nor one that a group staying after the purge was shipped from) with
// their items and the items' history; then the groups received
// before `purgeDate` (time of day included) that hold nothing, whose series is gone and whose
// packing list was printed, with the order lines that point at them; then the templates
// without a description (never title-form templates, nor one a series still uses).
// A series of an item-by-item template is used up when every item is in a status the purge
// takes (neither Available nor held by a dealer, nor blank); a series without items when its
// IvAvailable is 0 and every group shipped from it holds 0. The series, items, history and
// groups go through the stock ledger. The compaction runs after the commit. Throws dv::Error
// (nothing removed).
PurgeOutcome purgeInventory(DbConnection& db, const QDateTime& purgeDate);

// Removes the files the program leaves in its own temporary folder; a file that cannot be
// removed stays. Never touches anything else.
void clearTemporaryFiles(const QString& temporaryFolder);

// The purge screen's first date: `now` less 1095 days, at the same time of day.
QDateTime defaultPurgeDate(const QDateTime& now);

} // namespace dv
