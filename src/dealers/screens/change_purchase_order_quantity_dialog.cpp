/*
 * Edits one order quantity: the entry's dealer name as the caption, its description, and a
 * QuantityBox set up from the entry's step, maximum, ordered quantity and typing flag. Ok accepts,
 * and Cancel or Escape rejects. The caller then reads entryText().
 */
#include "dealers/screens/change_purchase_order_quantity_dialog.h"

#include "dealers/order_quantity.h"
#include "dealers/screens/quantity_box.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace dv {

ChangePurchaseOrderQuantityDialog::ChangePurchaseOrderQuantityDialog(const OrderQuantityEntry& entry,
                                                                     Prompter& prompter, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(entry.dealerName);
    removeBorderIcons(this);

    m_description = new QLabel(entry.description);
    m_quantity = new QuantityBox(0);
    m_quantity->setSingleStep(entry.step);
    m_quantity->setLimit(entry.maximum);
    // QVariant::toInt gives 0 when the ordered quantity is empty or not a number, so the box then
    // starts at 0.
    m_quantity->setValue(entry.orderQty.toInt());
    m_quantity->setTypingAllowed(entry.typing);
    m_ok = makeButton(QStringLiteral("Ok"), QString());
    m_cancel = makeButton(QStringLiteral("Cancel"), QString());
    m_ok->setDefault(true);
    QLabel* status = makeStatusLine(QString());

    auto* fields = new QGridLayout;
    fields->addWidget(m_description, 0, 0, 1, 2);
    fields->addWidget(makeFieldLabel(QStringLiteral("Change to"), m_quantity), 1, 0);
    fields->addWidget(m_quantity, 1, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);
    layOutDialog(this, fields, {m_ok, m_cancel}, status);

    // Cancel is passed as the exit button, so closing or Escape rejects rather than accepts.
    ScreenConventions* conventions = ScreenConventions::adopt(this, prompter, ScreenConventions::Kind::Dialog,
                                                              {.exit = m_cancel}, status, 0, nullptr);
    // Enter is left to the default Ok button instead of moving focus to the next control.
    conventions->setEnterMovesFocus(false);
    connectCommand(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connectCommand(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(320);
    m_quantity->setFocus();
    // The whole quantity is selected so typed digits replace it.
    m_quantity->selectAll();
}

QString ChangePurchaseOrderQuantityDialog::entryText() const
{
    // Returns the text rather than the value, so an emptied entry comes back as an empty string
    // instead of a number.
    return m_quantity->cleanText();
}

} // namespace dv
