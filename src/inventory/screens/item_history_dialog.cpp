/*
 * Shows and prints the history of the item that is current in the items cursor. The constructor
 * records that item's key, so Print reports the same item even if the cursor moves later. It opens
 * the dealer lookup only when the lookup was closed, and the destructor closes it again.
 * showCurrentItemHistory counts history rows first and shows a message instead of an empty dialog.
 */
#include "inventory/screens/item_history_dialog.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "inventory/history_report.h"
#include "inventory/screens/history_dialog_parts.h"
#include "shell/command_connection.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

ItemHistoryDialog::ItemHistoryDialog(AppContext& ctx, const QString& caption, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_printer(*ctx.prompter, this)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DataModule& dm = *ctx.dataModule;
    TableCursor& items = dm.items();
    m_detailId = items.currentKey();
    // The location column names the dealers through the lookup view while the dialog is shown.
    if (!dm.dealerLookup().isOpen())
        m_openedDealerLookup = dm.dealerLookup().open();

    m_grid = new ViewGrid(dm.itemHistoryModel(), {12, 20, 30, 9, 9, 8});
    m_grid->setStatusTip(QStringLiteral("History of inventory item"));

    auto* statusBox = new QGroupBox(QStringLiteral("&Status"));
    auto* statusLayout = new QHBoxLayout(statusBox);
    // The status text is read once here and does not follow later changes to the item.
    m_itemStatus = new QLabel(statusText(items.value(field::IvStat).toString()));
    statusLayout->addWidget(m_itemStatus);
    // Disabled so the status reads as shown, not editable.
    statusBox->setEnabled(false);

    m_parts = layOutHistoryDialog(this, m_grid, statusBox);
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_parts.exit},
                             m_parts.status, helpTopic, m_parts.help);
    connectCommand(m_parts.print, &QPushButton::clicked, this, &ItemHistoryDialog::print);
    resize(sizeHint().width(), 320);
}

ItemHistoryDialog::~ItemHistoryDialog()
{
    if (m_openedDealerLookup)
        m_ctx.dataModule->dealerLookup().close();
}

void showCurrentItemHistory(AppContext& ctx, const QString& description, QWidget* parent)
{
    TableCursor& items = ctx.dataModule->items();
    // Counting the rows in the database first keeps an empty dialog from opening.
    if (historyRowCount(ctx.dataModule->connection(), items.currentKey()) == 0) {
        ctx.prompter->information(noHistoryText(description));
        return;
    }
    // Created on the stack and shown modally; when exec returns, the destructor closes the dealer
    // lookup if this dialog opened it.
    ItemHistoryDialog history(ctx, historyCaption(items.value(field::IvSerial).toString(), description),
                              parent);
    history.exec();
}

void ItemHistoryDialog::print()
{
    printHistoryReport(m_parts, *m_ctx.errors, m_printer, [this] {
        // The window title serves as the report title; the rows are read again at print time by
        // the recorded key.
        return historyReport(windowTitle(), itemHistoryRows(m_ctx.dataModule->connection(), m_detailId));
    });
}

} // namespace dv
