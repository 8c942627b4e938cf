#pragma once

#include "database/stock_moves.h"

#include <QString>

namespace dv {

// The tables of one kind of stock: its items (or forms), their series and their history.
struct StockTables
{
    QString detail;
    QString series;
    QString history;
    bool historyHasDealer = false; // THistory has no IvDealerID
};
const StockTables& stockTables(StockKind kind);

// How many old statuses the history statement maps to an action; the slots a move does not
// need repeat its last one.
constexpr int kActionSlots = 12;

// The statement texts of the ledger. Each takes a chunk of kKeysPerChunk keys (or one key)
// bound last, so that one text serves any number of rows.
namespace stock_sql {

// The rows of the chunk, every field.
QString selectChunk(const QString& table, const QString& key);
// The items or forms of one series (IvMasterID bound).
QString selectOfSeries(const QString& table);
// One row by its key.
QString selectOne(const QString& table, const QString& key);
// One history row per row of the chunk: the old status read from the row, the new status
// bound (NULL: it stays), the action by a CASE over the old statuses (kActionSlots pairs, then
// the action for a blank one), the time, the clerk, and for items the dealer (a flag, then
// the new dealer used when the flag is 1).
QString historyOfChunk(const StockTables& tables);
// The history rows of the items or forms of a new series ("received"): the action, time and
// clerk bound, then IvMasterID.
QString historyOfNewSeries(const StockTables& tables);
// Sets `fields` (each bound in order, then IvModDate, then IvClerk unless only the date is
// stamped) on the rows of the chunk.
QString updateChunk(const QString& table, const QString& key, const QStringList& fields, MoveStamp stamp);
// Recounts the available units of the chunk's series (the status bound first) or groups (the
// two held statuses bound first), stamping date and clerk.
QString recountSeries(const StockTables& tables);
QString recountGroups();
// A multi-row INSERT of `rows` rows of `fields`.
QString insertRows(const QString& table, const QStringList& fields, int rows);
// Deletions of a series' history, items and the series row (IvMasterID bound).
QString deleteHistoryOfSeries(const StockTables& tables);
QString deleteItemsOfSeries(const StockTables& tables);
QString deleteSeriesRow(const StockTables& tables);

} // namespace stock_sql

} // namespace dv
