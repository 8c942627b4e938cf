/*
 * Dialog in which the clerk picks one new status. Each of the three radio buttons stores its
 * status letter in a dynamic property. newStatus reads the letter back from the checked button,
 * and choose checks a button by its caption. OK stays disabled, and is not the default button,
 * until some button is checked, so Enter cannot apply an empty status.
 */
#include "inventory/screens/inventory_change_dialog.h"

#include "core/app_context.h"
#include "inventory/vault_commands.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

namespace {

// Dynamic property name under which each radio button keeps its letter; newStatus reads the same
// name back.
const char* const kStatusProperty = "statusLetter";

} // namespace

InventoryChangeDialog::InventoryChangeDialog(AppContext& ctx, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Inventory Change"));
    removeBorderIcons(this);

    auto* box = new QGroupBox(QStringLiteral(" New Status"));
    const QString hint = QStringLiteral("Click to change current item status");
    box->setStatusTip(hint);
    auto* choices = new QVBoxLayout(box);
    // Each caption is paired with its letter, which goes into the button's property as the button
    // is built; this pairing alone fixes which letter each caption yields.
    for (const auto& [caption, letter] :
         {std::pair{"Available", &item_status::Available}, std::pair{"On-Hand", &item_status::OnHand},
          std::pair{"Shipped", &item_status::Shipped}}) {
        auto* choice = new QRadioButton(QString::fromLatin1(caption));
        choice->setProperty(kStatusProperty, *letter);
        choice->setStatusTip(hint);
        choice->setToolTip(hint);
        choices->addWidget(choice);
        m_choices.append(choice);
    }

    m_ok = makeButton(QStringLiteral("&OK"), QStringLiteral("Apply the new status"));
    // Starts disabled because no button is checked yet, and newStatus would return an empty
    // string.
    m_ok->setEnabled(false);
    m_cancel = makeButton(QStringLiteral("&Cancel"), QStringLiteral("Close without changing anything"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_status = makeStatusLine(QString());

    auto* fields = new QVBoxLayout;
    auto* text = new QLabel(
        QStringLiteral("Select a new status to apply to the selected detail items that are not in use"));
    text->setWordWrap(true);
    fields->addWidget(text);
    fields->addWidget(box);
    layOutDialog(this, fields, {m_ok, m_cancel, m_help}, m_status);

    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_cancel},
                             m_status, helpTopic, m_help)
        ->setEnterMovesFocus(false);

    // Enter on a button presses it; elsewhere, once a status is chosen, it applies the status.
    for (QPushButton* button : {m_ok, m_cancel, m_help})
        button->setAutoDefault(true);
    for (QRadioButton* choice : std::as_const(m_choices))
        connectCommand(choice, &QRadioButton::toggled, m_ok, [this] {
            // Recomputed from all the buttons on every toggle, including the toggle that unchecks
            // the previous choice.
            const bool chosen = !newStatus().isEmpty();
            m_ok->setEnabled(chosen);
            m_ok->setDefault(chosen);
        });
    connectCommand(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connectCommand(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedWidth(360);
    // Cancel starts with the focus, so a stray Enter before any choice presses Cancel and closes
    // without a change.
    m_cancel->setFocus();
}

QString InventoryChangeDialog::newStatus() const
{
    for (const QRadioButton* choice : m_choices)
        if (choice->isChecked())
            return choice->property(kStatusProperty).toString();
    return {};
}

void InventoryChangeDialog::choose(const QString& caption)
{
    // A caption that matches no button changes nothing; checking one button unchecks the others,
    // since they are auto-exclusive siblings in the group box.
    for (QRadioButton* choice : std::as_const(m_choices))
        if (choice->text() == caption)
            choice->setChecked(true);
}

} // namespace dv
