/*
 * Decides whether a stock command may make a given move. A fixed table gives each mover the holder
 * and the from and to statuses it may work with. moveRefusal checks a batch of items against its
 * mover's line and returns the first refusal in the clerk's words, or an empty string when every
 * item passes. The checks run in a fixed order (the requested status against the line, then
 * missing rows, then each item's status, then each item's holder), so that order decides which
 * message a mixed batch gets. The refusal texts and the available-count delta are shared with the
 * rest of the ledger.
 */
#include "database/stock_moves.h"

#include "core/vocabularies.h"

namespace dv {

namespace {

using Statuses = QStringList;

// Shared status lists used as the from or to sets of several lines of the table below.
const Statuses available{QStringLiteral("A")};
const Statuses vaultChangeable{QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("S")};
// Every item status but Available: an item a dealer group holds is never Available.
const Statuses dealerStatuses{
    QStringLiteral("G"), QStringLiteral("S"), QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("D"),
    QStringLiteral("T"), QStringLiteral("V"), QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("U")};
// Used up: neither Available nor held by a dealer.
const Statuses usedUp{QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("D"), QStringLiteral("T"),
                      QStringLiteral("V"), QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("U")};
// Title form statuses: Available plus the three numbered form statuses that the title lines move
// between.
const Statuses formStatuses{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2"),
                            QStringLiteral("3")};

// A blank status reads as "no status", so a message never shows an empty gap where the status
// goes.
QString statusName(const QString& status)
{
    return status.isEmpty() ? QStringLiteral("no status") : statusText(status);
}

// Update Detail and both deletes answer with their fixed texts, whatever the statuses are. Every
// other mover gets a message built from the move's name, the serial and the statuses.
QString statusRefusal(const AllowedMove& move, const StockState& item, const QString& status)
{
    switch (move.mover) {
    case StockMover::VaultUpdateDetail:
        return reselectWarning();
    case StockMover::SeriesDelete:
    case StockMover::TitleSeriesDelete:
        return seriesInUseText();
    default:
        break;
    }
    // With no requested status, or one equal to the item's, the item's current status alone is the
    // problem. Otherwise the message names both ends of the move.
    if (status.isEmpty() || status == item.status)
        return QStringLiteral("%1 does not move %2 while it is %3.")
            .arg(move.name, item.serial, statusName(item.status));
    return QStringLiteral("%1 does not move %2 from %3 to %4.")
        .arg(move.name, item.serial, statusName(item.status), statusName(status));
}

// Called only after holderAllowed failed. So an item in a dealer group means the move wanted the
// vault, and any other item means the move wanted a dealer group.
QString holderRefusal(const AllowedMove& move, const StockState& item)
{
    if (item.inDealerGroup)
        return move.mover == StockMover::VaultUpdateDetail
                   ? heldByDealerWarning(item.serial)
                   : QStringLiteral("%1 is held by a dealer: %2 does not move it.")
                         .arg(item.serial, move.name);
    return QStringLiteral("%1 is in the vault: %2 moves only a dealer's items.").arg(item.serial, move.name);
}

bool holderAllowed(StockHolder holder, const StockState& item)
{
    // Any accepts every item. Vault accepts only items outside a dealer group, and DealerGroup
    // accepts only items inside one. For example, Shipping (Vault) refuses an item with
    // inDealerGroup true.
    return holder == StockHolder::Any || (holder == StockHolder::DealerGroup) == item.inDealerGroup;
}

bool statusAllowed(const AllowedMove& move, const QString& from, const QString& to)
{
    // A move to the item's own status passes before the line's lists are looked at. For example,
    // DealerReceived (from G, to S) on an item already at S passes here, although S is not in its
    // from list.
    if (!to.isEmpty() && to == from)
        return true;
    // An empty from list accepts any current status, blank included, as for Receiving.
    if (!move.from.isEmpty() && !move.from.contains(from))
        return false;
    // With no target status, only the from check counts. For example, Purge with an empty status
    // passes any used-up item.
    return to.isEmpty() || move.to.contains(to);
}

} // namespace

const QList<AllowedMove>& allowedMoves()
{
    using M = StockMover;
    using K = StockKind;
    using H = StockHolder;
    // Built once, on the first call, and shared by every later call. There is one line for each of
    // the 16 StockMover values, and allowedMove relies on each mover being present.
    static const QList<AllowedMove> moves{
        {M::VaultUpdateDetail, K::Items, H::Vault, vaultChangeable, vaultChangeable, MoveStamp::DateAndClerk,
         QStringLiteral("Update Detail")},
        {M::VaultReturn,
         K::Items,
         H::Vault,
         available,
         {QStringLiteral("R")},
         MoveStamp::DateAndClerk,
         QStringLiteral("Return")},
        {M::Receiving, K::Items, H::Vault, {}, available, MoveStamp::DateAndClerk, QStringLiteral("Receive")},
        {M::SeriesDelete,
         K::Items,
         H::Vault,
         available,
         {},
         MoveStamp::DateAndClerk,
         QStringLiteral("Delete")},
        {M::Shipping,
         K::Items,
         H::Vault,
         available,
         {QStringLiteral("G")},
         MoveStamp::DateAndClerk,
         QStringLiteral("Shipping")},
        {M::DealerReceived,
         K::Items,
         H::DealerGroup,
         {QStringLiteral("G")},
         {QStringLiteral("S")},
         MoveStamp::DateAndClerk,
         QStringLiteral("Received")},
        {M::DealerReturned,
         K::Items,
         H::DealerGroup,
         {QStringLiteral("S")},
         {QStringLiteral("R")},
         MoveStamp::DateAndClerk,
         QStringLiteral("Returned")},
        {M::DealerChangeStatus,
         K::Items,
         H::DealerGroup,
         dealerStatuses,
         {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("D"), QStringLiteral("R"),
          QStringLiteral("T")},
         MoveStamp::DateAndClerk,
         QStringLiteral("Change status")},
        {M::DealerChangeDealer,
         K::Items,
         H::DealerGroup,
         dealerStatuses,
         {},
         MoveStamp::DateAndClerk,
         QStringLiteral("Chg. Dealer")},
        {M::HostBatch, K::Items, H::DealerGroup, dealerStatuses, dealerStatuses, MoveStamp::DateAndClerk,
         QStringLiteral("The host's inventory batch")},
        {M::Purge, K::Items, H::Any, usedUp, {}, MoveStamp::DateAndClerk, QStringLiteral("The purge")},
        {M::BooksRepair, K::Items, H::Any, available, available, MoveStamp::DateAndClerk,
         QStringLiteral("The repair of the books")},
        {M::TitleReceive,
         K::TitleForms,
         H::Any,
         {},
         available,
         MoveStamp::DateAndClerk,
         QStringLiteral("Receive")},
        {M::TitleStatusChange, K::TitleForms, H::Any, formStatuses, formStatuses, MoveStamp::DateAndClerk,
         QStringLiteral("Title History")},
        {M::TitlePrintRun,
         K::TitleForms,
         H::Any,
         available,
         {QStringLiteral("1"), QStringLiteral("3")},
         MoveStamp::DateAndClerk,
         QStringLiteral("The print run")},
        {M::TitleSeriesDelete,
         K::TitleForms,
         H::Any,
         available,
         {},
         MoveStamp::DateAndClerk,
         QStringLiteral("Delete")},
    };
    return moves;
}

const AllowedMove& allowedMove(StockMover mover)
{
    // Linear search, returning the first line whose mover matches.
    for (const AllowedMove& move : allowedMoves())
        if (move.mover == mover)
            return move;
    // Reached only for an int cast to StockMover that names no enumerator, since every enumerator
    // has a line.
    throw Error(QStringLiteral("The stock ledger has no line for mover %1.").arg(int(mover)));
}

QString moveRefusal(StockMover mover, const QList<StockState>& items, const QString& status)
{
    const AllowedMove& move = allowedMove(mover);
    // This check looks at the move alone, before any item. A mover with an empty to list refuses
    // every non-empty status; for example, Purge asked to set "R" is refused here.
    if (!status.isEmpty() && !move.to.contains(status))
        return QStringLiteral("%1 does not set the status %2.").arg(move.name, statusName(status));
    // A single missing row refuses the whole batch before any status or holder is compared.
    for (const StockState& item : items)
        if (!item.found)
            return QStringLiteral("Some of the stock chosen no longer exists; nothing was changed.");
    // The status first: the vault's reselect warning goes before the dealer's.
    for (const StockState& item : items)
        if (!statusAllowed(move, item.status, status))
            return statusRefusal(move, item, status);
    // Holder checks come only after every item passed its status check, so a batch failing both
    // reports the status.
    for (const StockState& item : items)
        if (!holderAllowed(move.holder, item))
            return holderRefusal(move, item);
    // An empty string means every item may move; an empty items list also ends here.
    return {};
}

int availabilityChange(const QString& oldStatus, const QString& newStatus)
{
    // Each comparison is 0 or 1, so the result is -1, 0 or +1. For example, Available to Shipped
    // gives 0 - 1 = -1, and Shipped to Available gives +1; any move with neither end Available, or
    // from Available to Available, gives 0.
    return int(newStatus == item_status::Available) - int(oldStatus == item_status::Available);
}

QString reselectWarning()
{
    return QStringLiteral(
        "Inventory to update must be be in Available, Shipped, or On-Hand status\nPlease reselect");
}

QString heldByDealerWarning(const QString& serial)
{
    return QStringLiteral("%1 is held by a dealer: its status is changed in the dealer's inventory.\n"
                          "Please reselect")
        .arg(serial);
}

QString seriesInUseText()
{
    return QStringLiteral("Cannot delete inventory that is in use");
}

} // namespace dv
