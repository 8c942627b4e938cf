#pragma once

#include "shell/record_edit_screen.h"

namespace dv {

// Dealer Contact Names: the contacts of the data module's current dealer, one at
// a time. Opened modal from Dealer Edit:  ContactEditScreen(ctx, this).exec();
class ContactEditScreen : public RecordEditScreen
{
    Q_OBJECT

public:
    explicit ContactEditScreen(AppContext& ctx, QWidget* parent = nullptr);

    static constexpr int helpTopic = 212;

protected:
    bool saveEntries(const QVariantMap& entries) override;
    QVariantMap newRecordValues() override;
    bool deleteRecord(const QVariantMap& entries) override;
};

} // namespace dv
