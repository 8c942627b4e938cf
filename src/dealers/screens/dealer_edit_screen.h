#pragma once

#include "shell/record_edit_screen.h"

class QGroupBox;

namespace dv {

// Dealer Edit: every field of the data module's current dealer, with New, Delete,
// previous/next and the dealer's contacts. Opened modal from the Dealers screen:
//   DealerEditScreen(ctx, this).exec();
class DealerEditScreen : public RecordEditScreen
{
    Q_OBJECT

public:
    explicit DealerEditScreen(AppContext& ctx, QWidget* parent = nullptr);

    static constexpr int helpTopic = 465;

protected:
    bool saveEntries(const QVariantMap& entries) override;
    QVariantMap newRecordValues() override;
    bool deleteRecord(const QVariantMap& entries) override;

private:
    QLayout* dealerFields();
    struct AddressFields
    {
        QString lines[2];
        QString city;
        QString state;
        QString zip;
    };
    QGroupBox* addressBox(const QString& title, const AddressFields& fields, int cityWidth);
    void showContacts();
};

} // namespace dv
