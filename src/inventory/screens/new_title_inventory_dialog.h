#pragma once

#include "inventory/screens/receive_series_dialog.h"

namespace dv {

// New Title Inventory: receives series of blank title forms. Retired templates are
// hidden while it is open. Opened modal from Title Inventory:
//   NewTitleInventoryDialog(ctx, this).exec();
class NewTitleInventoryDialog : public ReceiveSeriesDialog
{
    Q_OBJECT

public:
    explicit NewTitleInventoryDialog(AppContext& ctx, QWidget* parent = nullptr)
        : ReceiveSeriesDialog(ctx, ReceivingStock::Titles, parent)
    {
    }
};

} // namespace dv
