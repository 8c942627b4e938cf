#pragma once

#include "database/view_model.h"

#include <QColor>

namespace dv {

// The rows of a dealer's groups for the Dealer Inventory grid, each in the colour
// of where the shipment stands: red while no packing list was printed for it,
// blue once printed but not yet received at the dealer, the normal colour after.
// The selected row keeps the grid's highlight colours.
class DealerGroupModel : public ViewModel
{
    Q_OBJECT

public:
    explicit DealerGroupModel(TableCursor& groups, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QColor unprintedColour() { return QColor(Qt::red); }
    static QColor notReceivedColour() { return QColor(Qt::blue); }
    // The colour of a group row; invalid for the normal colour.
    static QColor rowColour(const QVariantMap& group);
};

} // namespace dv
