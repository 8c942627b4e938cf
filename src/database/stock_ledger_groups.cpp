// The stock ledger's moves of dealer groups, and of item fields beside the stock that the
// host batch writes.
#include "database/stock_ledger.h"

#include "core/vocabularies.h"
#include "database/field_names.h"

namespace dv {

// IvAvailable starts at the full count because every unit is held by the dealer. IvPrint is false
// until the packing list is printed.
int StockLedger::openDealerGroup(const NewDealerGroup& g)
{
    return insertStamped(QStringLiteral("IvGroups"), field::GroupIdCode,
                         {{field::IvDealerID, g.dealerId},
                          {field::IvMasterID, g.masterId},
                          {field::IvDescription, g.description},
                          {field::IvSerialBeg, g.serialBeg},
                          {field::IvSerialEnd, g.serialEnd},
                          {field::IvCount, g.count},
                          {field::IvAvailable, g.count},
                          {field::IvRcvdDate, g.received},
                          {field::IvPrint, false},
                          {field::IvStat, item_status::Shipped}});
}

void StockLedger::setGroupStatus(StockMover mover, const QList<int>& groupIds, const QString& status)
{
    const AllowedMove& line = allowedMove(mover);
    // The mover's line must act on dealer groups and must list the status among its targets. The
    // check comes before the empty test, so a status the mover does not set is refused even with
    // no groups.
    if (line.holder != StockHolder::DealerGroup || !line.to.contains(status))
        throw StockMoveRefused(
            QStringLiteral("%1 does not set a dealer group's status to %2.").arg(line.name, status));
    if (groupIds.isEmpty())
        return;
    // The rows are stamped with the date and the clerk; no history row is written.
    updateRows(QStringLiteral("IvGroups"), field::GroupIdCode, {{field::IvStat, status}},
               MoveStamp::DateAndClerk, groupIds);
}

int StockLedger::recountGroup(int groupId)
{
    recountGroups({groupId});
    const std::optional<GroupRecord> recounted = group(groupId);
    // A group that does not exist gives 0.
    return recounted ? recounted->available : 0;
}

void StockLedger::annotateItems(StockMover mover, const QList<int>& detailIds, const QVariantMap& fields)
{
    // These fields fail with Error, not StockMoveRefused, before anything else is checked or
    // written.
    for (const QString& stock : {field::IvStat, field::IvGroupID, field::IvDealerID, field::IvMasterID})
        if (fields.contains(stock))
            throw Error(
                QStringLiteral("%1 is moved by the stock ledger's moves, not noted beside them.").arg(stock));
    if (detailIds.isEmpty())
        return;
    // An empty status asks only whether the mover may touch the items where they stand.
    if (const QString refused = refusal(mover, detailIds, QString()); !refused.isEmpty())
        throw StockMoveRefused(refused);
    updateRows(QStringLiteral("IvDetail"), field::DetailIdCode, fields, allowedMove(mover).stamp, detailIds);
}

void StockLedger::setHostClerk(int detailId, const QString& hostClerk)
{
    updateRows(QStringLiteral("IvDetail"), field::DetailIdCode,
               {{field::IvClerk, hostClerk.isEmpty() ? QVariant() : QVariant(hostClerk)}},
               MoveStamp::DateOnly, {detailId});
}

} // namespace dv
