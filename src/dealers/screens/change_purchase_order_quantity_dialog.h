#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dv {

class Prompter;
class QuantityBox;
struct OrderQuantityEntry;

// Change Purchase Order Quantity: the dealer's name as caption, "(<ordered>)
// <description>", and "Change to" with the new quantity, whose arrows step by the
// template's case size from 0 up to 100 cases; for plates only the arrows change it,
// otherwise digits can be typed too. "Ok" (the default) accepts, "Cancel" and Escape
// do not. Opened modal:
//   ChangePurchaseOrderQuantityDialog dialog(entry, prompter, this);
//   if (dialog.exec() == QDialog::Accepted) saveOrderQuantity(dm, entry.lineId, dialog.entryText());
class ChangePurchaseOrderQuantityDialog : public QDialog
{
    Q_OBJECT

public:
    ChangePurchaseOrderQuantityDialog(const OrderQuantityEntry& entry, Prompter& prompter,
                                      QWidget* parent = nullptr);

    QuantityBox* quantityBox() const { return m_quantity; }
    QLabel* descriptionLabel() const { return m_description; }
    QPushButton* okButton() const { return m_ok; }
    // The quantity as it stands in the entry (empty when the clerk emptied it).
    QString entryText() const;

private:
    QLabel* m_description = nullptr;
    QuantityBox* m_quantity = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace dv
