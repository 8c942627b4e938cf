/*
 * Describes the two recounts of item-by-item stock as data (the table, its key, which rows, and a
 * correlated count with its parameters), so that each user builds its own statement from one
 * shared definition.
 */
#include "database/stock_recounts.h"

#include "core/vocabularies.h"
#include "database/field_names.h"

namespace dv {

// Restricts recounts to series whose template has IvType 'D'; both recounts embed or reuse this
// text.
const QString itemByItemSeries = QStringLiteral("SELECT m.MasterIdCode FROM IvMaster m JOIN IvTplate t ON "
                                                "t.TemplateIdCode = m.TemplateID WHERE t.IvType = 'D'");

RecountQuery groupRecount()
{
    // The count subquery names the outer table as IvGroups.GroupIdCode, so the statement built
    // from it must refer to IvGroups by its plain name, without an alias.
    return {QStringLiteral("IvGroups"),
            field::GroupIdCode,
            QStringLiteral("SELECT g.GroupIdCode FROM IvGroups g WHERE g.IvMasterID IN (%1)")
                .arg(itemByItemSeries),
            QStringLiteral("SELECT COUNT(*) FROM IvDetail d WHERE d.IvGroupID = IvGroups.GroupIdCode "
                           "AND d.IvStat IN (?, ?)"),
            {item_status::Shipped, item_status::OnHand}};
}

RecountQuery seriesRecount()
{
    // Here the count correlates on IvMaster.MasterIdCode, and the subquery itself is the list of
    // rows to recount.
    return {QStringLiteral("IvMaster"),
            field::MasterIdCode,
            itemByItemSeries,
            QStringLiteral("SELECT COUNT(*) FROM IvDetail d WHERE d.IvMasterID = IvMaster.MasterIdCode "
                           "AND d.IvStat = ?"),
            {item_status::Available}};
}

} // namespace dv
