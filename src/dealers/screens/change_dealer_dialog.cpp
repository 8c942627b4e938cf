/*
 * Builds the Change Dealer dialog: a read-only field with the current dealer's name above a dealer
 * list that does not follow the current dealer, with Save, Cancel, Help and Exit below.
 * ScreenConventions in Edit mode runs the buttons. Its save action is save(), and its cancel
 * action clears the pick. save() confirms the change, moves the group through changeGroupDealer
 * under the error handler, then sets m_changed and accepts. The caller reads dealerChanged() once
 * exec() returns.
 */
#include "dealers/screens/change_dealer_dialog.h"
#include "database/field_names.h"
#include "shell/command_connection.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/help_library.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "dealers/dealer_group_commands.h"
#include "dealers/screens/dealer_choice.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/wait_cursor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dv {

ChangeDealerDialog::ChangeDealerDialog(AppContext& ctx, int groupId, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_groupId(groupId)
{
    setWindowTitle(QStringLiteral("Change Dealer"));
    removeBorderIcons(this);
    DataModule& dm = *ctx.dataModule;

    // The name is read once, from the dealers cursor's current row, and is not refreshed while the
    // dialog is open.
    m_currentDealer = new QLineEdit(dm.dealers().value(field::Name).toString());
    m_currentDealer->setReadOnly(true);
    m_currentDealer->setFocusPolicy(Qt::NoFocus);
    // Follow::Nothing keeps a pick here from changing the data module's current dealer. The list
    // starts with no dealer chosen, so dealerId() is 0 until the clerk picks one.
    m_newDealer = new DealerChoice(dm, DealerOrder::ByIdCode, DealerChoice::Follow::Nothing);
    // Gives the read-only field the drop-down's width so the two fields line up.
    m_currentDealer->setMinimumWidth(m_newDealer->sizeHint().width());

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    auto* current = new QLabel(QStringLiteral("Current dealer"));
    current->setBuddy(m_currentDealer);
    auto* next = new QLabel(QStringLiteral("Change dealer to"));
    next->setBuddy(m_newDealer);
    fields->addWidget(current, 0, 0, Qt::AlignRight);
    fields->addWidget(m_currentDealer, 0, 1);
    fields->addWidget(next, 1, 0, Qt::AlignRight);
    fields->addWidget(m_newDealer, 1, 1);

    m_save = makeButton(QStringLiteral("&Save"), QStringLiteral("Save current changes"));
    m_cancel = makeButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel current changes"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
    layOutDialog(this, fields, {m_save, m_cancel, m_help, m_exit}, m_status);

    // Picking a dealer is the change: it opens Save and Cancel, and closing with
    // it pending asks "Save changes ?".
    ScreenConventions* conventions =
        ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Edit,
                                 {.save = m_save, .cancel = m_cancel, .exit = m_exit}, m_status, 0, nullptr);
    conventions->setHelpPage(HelpLibrary::urlForPage(QStringLiteral("change_dealer.html")), m_help);
    // The cancel action sets the index to -1, which makes dealerId() return 0 again.
    conventions->setActions([this] { return save(); }, [this] { m_newDealer->setCurrentIndex(-1); });
    conventions->watchEdits();
    // Cancel forgets the pick and closes.
    connectCommand(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog is fixed at its laid-out size so it cannot be resized.
    setFixedSize(sizeHint());
    m_newDealer->setFocus();
}

bool ChangeDealerDialog::save()
{
    // 0 means no dealer is picked; save() then returns false and nothing is written.
    const int newDealer = m_newDealer->dealerId();
    if (newDealer == 0)
        return false;
    // Any answer but Yes leaves the dialog open with no change made.
    if (m_ctx.prompter->confirm(confirmChangeDealerText(), Prompter::Buttons::YesCancel) !=
        Prompter::Answer::Yes)
        return false;
    // The wait cursor stays up until save() returns, covering the database change.
    WaitCursor wait;
    // run() returns false when the change failed; the dialog then stays open and m_changed stays
    // false.
    if (!m_ctx.errors->run([&] { changeGroupDealer(*m_ctx.dataModule, m_groupId, newDealer); }))
        return false;
    // Set before accept() so the caller sees it as soon as exec() returns.
    m_changed = true;
    accept();
    return true;
}

} // namespace dv
