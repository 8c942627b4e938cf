#pragma once

#include "core/errors.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

// The commands that move stock, each with the moves it may make.
enum class StockMover {
    VaultUpdateDetail,  // vault "&Update Detail"
    VaultReturn,        // vault "Re&turn" of a series' remaining stock to the state
    Receiving,          // a new series received into the vault
    SeriesDelete,       // vault "&Delete" of a series
    Shipping,           // items shipped to a dealer group
    DealerReceived,     // dealer inventory "Received"
    DealerReturned,     // dealer inventory "Returned"
    DealerChangeStatus, // dealer inventory "Change status"
    DealerChangeDealer, // dealer inventory "Chg. Dealer"
    HostBatch,          // the host's inventory-status batch
    Purge,              // the purge of used-up stock
    BooksRepair,        // the supervised repair of the books
    TitleReceive,       // a new series of title forms
    TitleStatusChange,  // a supervisor's change on Title History
    TitlePrintRun,      // the forms a print run used or voided
    TitleSeriesDelete,  // Title Inventory "&Delete"
};

// Which stock a move is on: the vault's items or the title forms.
enum class StockKind { Items, TitleForms };
// Who holds the items a move may take: the vault (no dealer group), a dealer group, or either.
enum class StockHolder { Vault, DealerGroup, Any };
// What a move stamps on the rows it changes: the date and the command's clerk, or the date
// only (the host's clerk that the batch notes on an item it changed).
enum class MoveStamp { DateAndClerk, DateOnly };

// One line of the allowed moves: `mover` may take items of `kind` held by `holder` from a
// status in `from` (empty: any status, blank included) to a status in `to` (empty: the
// status stays; a deletion or a change of holder). A move from a status to itself changes
// nothing and is always allowed.
struct AllowedMove
{
    StockMover mover;
    StockKind kind;
    StockHolder holder;
    QStringList from;
    QStringList to;
    MoveStamp stamp = MoveStamp::DateAndClerk;
    QString name; // the command as the clerk knows it
};

// The whole table, one line per mover.
const QList<AllowedMove>& allowedMoves();
// The line of `mover`.
const AllowedMove& allowedMove(StockMover mover);

// An item or form as a move checks it.
struct StockState
{
    QString serial;
    QString status;
    bool inDealerGroup = false;
    bool found = true; // false: no such row
};

// Why `mover` may not move `items` to `status` (empty: a move that keeps the status);
// empty when it may.
QString moveRefusal(StockMover mover, const QList<StockState>& items, const QString& status);

// The change of a series' available count when an item (or form) goes from `oldStatus` to
// `newStatus`: -1 out of Available, +1 back into it, else 0.
int availabilityChange(const QString& oldStatus, const QString& newStatus);

// The refusal texts.
QString reselectWarning(); // Update Detail on an item outside Available, Shipped and On-Hand
QString heldByDealerWarning(const QString& serial);
QString seriesInUseText(); // "Cannot delete inventory that is in use"

// A move the allowed moves do not allow: nothing was written; the message says why, in the
// clerk's words.
class StockMoveRefused : public Error
{
public:
    using Error::Error;
};

} // namespace dv
