#pragma once

#include "shell/record_edit_screen.h"

namespace dv {

// Dealer Contact Names: the contacts of the data module's current dealer, one at
// a time. Opened modal from Dealer Edit:  TfrmContactEdit(ctx, this).exec();
class TfrmContactEdit : public RecordEditScreen
{
    Q_OBJECT

public:
    explicit TfrmContactEdit(AppContext& ctx, QWidget* parent = nullptr);

    static constexpr int helpTopic = 212;

protected:
    bool saveEntries(const QVariantMap& entries) override;
    QVariantMap newRecordValues() override;
    bool deleteRecord(const QVariantMap& entries) override;
};

} // namespace dv
