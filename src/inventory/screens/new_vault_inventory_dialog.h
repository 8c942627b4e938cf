#pragma once

#include "inventory/screens/receive_series_dialog.h"

namespace dv {

// New Vault Inventory: receives series into the vault. Opened modal from the vault
// browser:  NewVaultInventoryDialog(ctx, this).exec();
class NewVaultInventoryDialog : public ReceiveSeriesDialog
{
    Q_OBJECT

public:
    explicit NewVaultInventoryDialog(AppContext& ctx, QWidget* parent = nullptr)
        : ReceiveSeriesDialog(ctx, ReceivingStock::Vault, parent)
    {
    }
};

} // namespace dv
