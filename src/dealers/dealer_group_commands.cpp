/*
 * Carries out the Dealer Shipping Detail commands on one dealer group: receiving, changing item
 * statuses, returning, moving to another dealer and setting the printed flag. Each of these
 * commands writes through runGroupCommand. It locks the stock of the group's template inside the
 * data module's command and, on any failure, rereads the groups and group-items views before
 * rethrowing. The private helpers read the group row and its items straight from IvGroups and
 * IvDetail, while status and available-count changes go through the data module's ledger. The rest
 * gives the screen its enabling rules, confirmation texts and status choices.
 */
#include "dealers/dealer_group_commands.h"
#include "database/field_names.h"

#include "core/errors.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "database/stock_lock.h"
#include "dealers/shipment_writer.h"
#include "inventory/vault_sql.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace dv {

namespace {

// The columns of one IvGroups row that the commands check before they act.
struct GroupState
{
    QString status;
    bool printed = false;
    int dealerId = 0;
    int available = 0;
};

// Throws dv::Error when no row has this GroupIdCode, so callers can use it only to check that the
// group exists; a null print flag reads as 0, that is not printed.
GroupState groupState(const DbConnection& db, int groupId)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT IvStat, IvPrint, IvDealerID, IvAvailable FROM %1 WHERE GroupIdCode = ?")
            .arg(vaultTable("IvGroups")),
        {groupId});
    if (!q.next())
        throw Error(QStringLiteral("There is no dealer group %1.").arg(groupId));
    return {q.value(0).toString(), q.value(1).toInt() != 0, q.value(2).toInt(), q.value(3).toInt()};
}

// The group's items in the order received, with their status.
QList<std::pair<int, QString>> groupItemStatuses(const DbConnection& db, int groupId)
{
    // Sorting by DetailIdCode within the one group gives the received order; an unknown group
    // yields an empty list, not an error.
    QSqlQuery q = db.exec(QStringLiteral("SELECT DetailIdCode, IvStat FROM %1 WHERE IvGroupID = ? "
                                         "ORDER BY IvGroupID, DetailIdCode")
                              .arg(vaultTable("IvDetail")),
                          {groupId});
    QList<std::pair<int, QString>> items;
    while (q.next())
        items.append({q.value(0).toInt(), q.value(1).toString()});
    return items;
}

// The group's items in status `status`, in the order received.
QList<int> groupItemsIn(const DbConnection& db, int groupId, const QString& status)
{
    QList<int> keys;
    for (const auto& [key, itemStatus] : groupItemStatuses(db, groupId))
        if (itemStatus == status)
            keys.append(key);
    return keys;
}

// Whether the group's stock is counted item by item: its template tracks items,
// or items were shipped in it. Groups of other templates keep a plain counter.
bool groupHasItems(const DbConnection& db, int groupId)
{
    // The first branch yields a row when the group's template has IvType 'D', the second when any
    // IvDetail row names the group; a row from either makes q.next() true.
    QSqlQuery q = db.exec(QStringLiteral("SELECT 1 FROM %1 g JOIN %2 m ON m.MasterIdCode = g.IvMasterID "
                                         "JOIN %3 t ON t.TemplateIdCode = m.TemplateID "
                                         "WHERE g.GroupIdCode = ? AND t.IvType = 'D' "
                                         "UNION ALL SELECT 1 FROM %4 WHERE IvGroupID = ? LIMIT 1")
                              .arg(vaultTable("IvGroups"), vaultTable("IvMaster"), vaultTable("IvTplate"),
                                   vaultTable("IvDetail")),
                          {groupId, groupId});
    return q.next();
}

// The template whose stock the group holds.
int groupTemplate(const DbConnection& db, int groupId)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT m.TemplateID FROM %1 g JOIN %2 m ON m.MasterIdCode = g.IvMasterID "
                               "WHERE g.GroupIdCode = ?")
                    .arg(vaultTable("IvGroups"), vaultTable("IvMaster")),
                {groupId});
    // 0 when the group or its IvMaster row is absent.
    return q.next() ? q.value(0).toInt() : 0;
}

// Runs a command on a dealer group, holding its template's stock; after a failure
// (rolled back) the views are read again.
template <typename F> auto runGroupCommand(DataModule& dm, int groupId, F&& command)
{
    try {
        return dm.runCommand([&] {
            // The lock is taken inside the command, before the command reads or writes, so the
            // template's stock stays held while it runs.
            lockTemplateStock(dm.connection(), groupTemplate(dm.connection(), groupId));
            return command();
        });
    } catch (...) {
        // The views may hold rows that the rolled-back command changed; rereading them before
        // rethrowing keeps the screens in step with the database.
        dm.groups().reread();
        dm.groupItems().reread();
        throw;
    }
}

} // namespace

int itemsHeldByDealer(const DbConnection& db, int groupId)
{
    // Items in any other status are left out; a group with no items counts 0.
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IvGroupID = ? AND IvStat IN (?, ?)")
                              .arg(vaultTable("IvDetail")),
                          {groupId, item_status::Shipped, item_status::OnHand});
    return q.next() ? q.value(0).toInt() : 0;
}

bool markGroupReceived(DataModule& dm, int groupId)
{
    const GroupState group = groupState(dm.connection(), groupId);
    // Both checks run before the command starts: a group not yet printed, or not in the shipped
    // status, returns false with nothing written.
    if (!group.printed || group.status != item_status::Shipped)
        return false;
    runGroupCommand(dm, groupId, [&] {
        StockLedger& ledger = dm.ledger();
        // The group moves first, then only its items still in the shipped status; items in another
        // status keep theirs, and IvAvailable is not recounted.
        ledger.setGroupStatus(StockMover::DealerReceived, {groupId}, item_status::OnHand);
        ledger.setItemStatus(StockMover::DealerReceived,
                             groupItemsIn(dm.connection(), groupId, item_status::Shipped),
                             item_status::OnHand);
    });
    return true;
}

int changeItemStatus(DataModule& dm, int groupId, const QList<int>& detailIds, const QString& letter)
{
    const auto choices = selectStatusChoices();
    // The letter must be the second member of one of the choices; anything else throws before any
    // lock or transaction.
    if (std::none_of(choices.cbegin(), choices.cend(), [&](const auto& c) { return c.second == letter; }))
        throw Error(QStringLiteral("%1 is not a status a dealer's item can be given.").arg(letter));
    const int available = runGroupCommand(dm, groupId, [&] {
        const DbConnection& db = dm.connection();
        QHash<int, QString> statuses;
        for (const auto& [key, status] : groupItemStatuses(db, groupId))
            statuses.insert(key, status);
        // In the order chosen; items of other groups are not this group's to change.
        QList<int> changed;
        // take() removes each key once it is seen, so a repeated key counts once. Example:
        // statuses {10:S, 11:M}, detailIds [11, 10, 11, 99], letter M: 11 already has M, 10 is
        // changed, the second 11 is gone, 99 is not in the group; changed is [10].
        for (int key : detailIds)
            if (statuses.contains(key) && statuses.take(key) != letter)
                changed.append(key);
        dm.ledger().setItemStatus(StockMover::DealerChangeStatus, changed, letter);
        // A counter group's IvAvailable is returned as stored; only groups counted item by item
        // are recounted by the ledger.
        if (!groupHasItems(db, groupId))
            return groupState(db, groupId).available;
        return dm.ledger().recountGroup(groupId);
    });
    // The item grid goes back to the first item chosen.
    if (!detailIds.isEmpty())
        dm.groupItems().locate(detailIds.first());
    return available;
}

void returnGroup(DataModule& dm, int groupId)
{
    // Called only for its throw: an unknown group fails here, before any lock or transaction.
    groupState(dm.connection(), groupId);
    runGroupCommand(dm, groupId, [&] {
        const DbConnection& db = dm.connection();
        StockLedger& ledger = dm.ledger();
        // Only on-hand items become returned; items in other statuses, shipped ones too, keep
        // theirs.
        ledger.setItemStatus(StockMover::DealerReturned, groupItemsIn(db, groupId, item_status::OnHand),
                             item_status::Returned);
        ledger.setGroupStatus(StockMover::DealerReturned, {groupId}, item_status::Returned);
        // A group without items returns what its counter held.
        if (groupHasItems(db, groupId))
            ledger.recountGroup(groupId);
        else
            ledger.setGroupAvailable(groupId, 0);
    });
}

void changeGroupDealer(DataModule& dm, int groupId, int newDealerId)
{
    shipmentDealer(dm.connection(), newDealerId); // throws when there is no such dealer
    runGroupCommand(dm, groupId, [&] { dm.ledger().changeGroupDealer(groupId, newDealerId); });
}

void setGroupPrinted(DataModule& dm, int groupId, bool printed)
{
    // The flag is written through the groups view, not the ledger, but still under the template
    // lock and with the reread on failure.
    runGroupCommand(dm, groupId, [&] { dm.groups().update(groupId, {{field::IvPrint, printed}}); });
}

ShippingDetailRules shippingDetailRules(const QString& groupStatus, bool printed)
{
    // In member order: the printed box is editable only while shipped, change dealer is enabled
    // only while not printed, and returned only when neither shipped nor returned. Example: a
    // printed, shipped group gets {true, false, false}.
    return {groupStatus == item_status::Shipped, !printed,
            groupStatus != item_status::Shipped && groupStatus != item_status::Returned};
}

QString confirmReturnText()
{
    return QStringLiteral("Mark remaining inventory as returned to agency?");
}

QString confirmChangeDealerText()
{
    return QStringLiteral("Are you sure you want to change the dealer?");
}

QList<QPair<QString, QString>> selectStatusChoices()
{
    // The label comes first and the status letter second; changeItemStatus accepts exactly these
    // letters.
    return {{QStringLiteral("On hand"), QStringLiteral("S")},
            {QStringLiteral("Missing"), QStringLiteral("M")},
            {QStringLiteral("Damaged"), QStringLiteral("D")},
            {QStringLiteral("Returned"), QStringLiteral("R")},
            {QStringLiteral("Transmitted"), QStringLiteral("T")}};
}

} // namespace dv
