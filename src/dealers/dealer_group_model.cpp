/*
 * Gives the dealer-group grid its text colours: only the foreground role is worked out here, from
 * each row's print flag and status, and every other role passes to ViewModel.
 */
#include "dealers/dealer_group_model.h"
#include "database/field_names.h"

#include "core/vocabularies.h"

namespace dv {

DealerGroupModel::DealerGroupModel(TableCursor& groups, QObject* parent) : ViewModel(groups, parent)
{
}

QColor DealerGroupModel::rowColour(const QVariantMap& group)
{
    // A blank print flag counts as not printed.
    if (!group.value(field::IvPrint).toBool())
        return unprintedColour();
    // Reached only for printed groups, so an unprinted shipped group stays red.
    if (group.value(field::IvStat).toString() == item_status::Shipped)
        return notReceivedColour();
    return {};
}

QVariant DealerGroupModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::ForegroundRole)
        return ViewModel::data(index, role);
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QColor colour = rowColour(rowAt(index.row()));
    return colour.isValid() ? QVariant(colour) : QVariant();
}

} // namespace dv
