#pragma once

#include <QString>
#include <QVariantList>

namespace dv {

// The keys of the series of templates tracked item by item (IvType "D"), as a subquery.
extern const QString itemByItemSeries;

// A recount: IvAvailable of the rows of `table` (key `key`) that the subquery `rowsOfTable`
// selects is to be `count`, a subquery on the row with `countParams`.
struct RecountQuery
{
    QString table, key, rowsOfTable, count;
    QVariantList countParams;
};
// The recount of the groups (their items held by the dealer, G or S) and of the series
// (their Available items) of item-by-item templates: the one description that the ledger's
// recounts, the books check and the repair's log share.
RecountQuery groupRecount();
RecountQuery seriesRecount();

} // namespace dv
