/*
 * Builds the Shipped/On-Hand screen: a dealer choice, an as-of date that is either fixed at the
 * over-ten-days date or edited freely, and a Shipped or On-Hand choice. selection gathers these
 * into a DealerAuditSelection for the dealer audit report, shown in the preview. The two report
 * buttons differ only in whether the dealer id is kept or set to 0. previewSignInDealerReport runs
 * the same audit with fixed choices and no screen.
 */
#include "dealers/screens/shipped_on_hand_dealer_inventory_dialog.h"

#include "core/app_context.h"
#include "core/clock.h"
#include "core/error_handler.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "dealers/screens/dealer_choice.h"
#include "report/screens/report_preview.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

namespace {

// Stacks the buttons, then the optional extra widget, in a titled box and checks the first button,
// so each group opens with a choice made; the button list must not be empty.
QGroupBox* radioBox(const QString& caption, const QList<QRadioButton*>& buttons, QWidget* extra = nullptr)
{
    auto* box = new QGroupBox(caption);
    auto* layout = new QVBoxLayout(box);
    for (QRadioButton* b : buttons)
        layout->addWidget(b);
    if (extra)
        layout->addWidget(extra);
    buttons.first()->setChecked(true);
    return box;
}

// Builds and previews the audit inside the error handler's run, so failures from the query or the
// preview go to it.
void runAudit(AppContext& ctx, const DealerAuditSelection& selection, QWidget* parent)
{
    ctx.errors->run([&] {
        previewReport(dealerAuditReport(ctx.dataModule->connection(), selection), *ctx.prompter, parent);
    });
}

} // namespace

ShippedOnHandDealerInventoryDialog::ShippedOnHandDealerInventoryDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Shipped/On-Hand Dealer Inventory"));
    m_dealer = new DealerChoice(*ctx.dataModule, DealerOrder::ByName, DealerChoice::Follow::CurrentDealer);
    m_overTenDays = new QRadioButton(QStringLiteral("OVER 10 DAYS (10 days ago from today )"));
    m_anyDate = new QRadioButton(QStringLiteral("Any date"));
    m_asOf = makeDateField(QString());
    m_shipped = new QRadioButton(QStringLiteral("Shipped"));
    m_onHand = new QRadioButton(QStringLiteral("On-Hand"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("DEALER"), m_dealer);
    fields->addRow(radioBox(QStringLiteral("As of Date"), {m_overTenDays, m_anyDate}, m_asOf));
    fields->addRow(radioBox(QStringLiteral("Status"), {m_shipped, m_onHand}));
    // Called once before the toggle is connected, so the date field starts in the Over 10 Days
    // state that radioBox checked.
    asOfChosen();
    // Only the Over 10 Days button is watched; since the two buttons are exclusive, choosing Any
    // date also toggles it off and lands here.
    connectCommand(m_overTenDays, &QRadioButton::toggled, this,
                   &ShippedOnHandDealerInventoryDialog::asOfChosen);

    m_selectedDealer = makeButton(QStringLiteral("&Selected Dealer"), QString());
    m_selectedDealer->setDefault(true);
    m_allDealers = makeButton(QStringLiteral("&All Dealers"), QString());
    QPushButton* exit = makeButton(QStringLiteral("Exit"), QStringLiteral("Close this screen"));
    connectCommand(m_selectedDealer, &QPushButton::clicked, this, [this] { showReport(false); });
    connectCommand(m_allDealers, &QPushButton::clicked, this, [this] { showReport(true); });
    QLabel* status = makeStatusLine(QString());
    layOutDialog(this, fields, {m_selectedDealer, m_allDealers, exit}, status);
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = exit}, status, 0,
                             nullptr);
}

void ShippedOnHandDealerInventoryDialog::asOfChosen()
{
    const QDate today = Clock::currentDateTime().date();
    // Over 10 Days fixes the date at overTenDays(today) and locks the field; Any date resets the
    // date to today and unlocks it for editing.
    m_asOf->setDate(m_overTenDays->isChecked() ? overTenDays(today) : today);
    m_asOf->setEnabled(!m_overTenDays->isChecked());
}

DealerAuditSelection ShippedOnHandDealerInventoryDialog::selection(bool allDealers) const
{
    // With allDealers the dealer id is 0, the same value previewSignInDealerReport passes.
    return {m_asOf->date(), m_onHand->isChecked() ? item_status::OnHand : item_status::Shipped,
            allDealers ? 0 : m_dealer->dealerId()};
}

void ShippedOnHandDealerInventoryDialog::showReport(bool allDealers)
{
    // Both buttons stay off while the audit runs and come back on after runAudit returns.
    m_selectedDealer->setEnabled(false);
    m_allDealers->setEnabled(false);
    runAudit(m_ctx, selection(allDealers), this);
    m_selectedDealer->setEnabled(true);
    m_allDealers->setEnabled(true);
}

void previewSignInDealerReport(AppContext& ctx, QWidget* parent)
{
    // The choices are fixed: the over-ten-days date counted from today, Shipped items, and dealer
    // 0, as All Dealers gives.
    runAudit(ctx, {overTenDays(Clock::currentDateTime().date()), item_status::Shipped, 0}, parent);
}

} // namespace dv
