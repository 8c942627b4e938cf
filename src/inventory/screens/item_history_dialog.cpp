#include "inventory/screens/item_history_dialog.h"

#include "core/app_context.h"
#include "core/clock.h"
#include "core/error_handler.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "inventory/history_report.h"
#include "report/report_layout.h"
#include "shell/dialog_parts.h"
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
    m_itemStatus = new QLabel(statusText(items.value(field::IvStat).toString()));
    statusLayout->addWidget(m_itemStatus);
    statusBox->setEnabled(false);

    m_print = makeButton(QStringLiteral("&Print"), QStringLiteral("Print a history report"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());

    auto* fields = new QVBoxLayout;
    fields->addWidget(m_grid, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(statusBox);
    foot->addStretch();
    fields->addLayout(foot);
    layOutDialog(this, fields, {m_print, m_help, m_exit}, m_status);

    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_exit}, m_status,
                             helpTopic, m_help);
    connect(m_print, &QPushButton::clicked, this, &ItemHistoryDialog::print);
    resize(sizeHint().width(), 320);
}

ItemHistoryDialog::~ItemHistoryDialog()
{
    if (m_openedDealerLookup)
        m_ctx.dataModule->dealerLookup().close();
}

void ItemHistoryDialog::print()
{
    m_print->setEnabled(false);
    m_ctx.errors->run([this] {
        const report::Report r =
            historyReport(windowTitle(), itemHistoryRows(m_ctx.dataModule->connection(), m_detailId));
        m_printer.print(report::layoutReport(r, Clock::currentDateTime()));
    });
    m_print->setEnabled(true);
}

} // namespace dv
