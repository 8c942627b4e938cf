/*
 * Shows the title series received in one grid and the forms of the selected series in another,
 * with four commands wired from a table of button and member-function pairs. withTitleTables opens
 * the title tables only when they are not open yet, runs the given work, and closes only what it
 * opened, through a scope guard so the tables are closed however the work ends. openTitleInventory
 * runs the modal dialog inside withTitleTables and can queue a callback that runs once the
 * dialog's event loop has started.
 */
#include "inventory/screens/title_inventory_dialog.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "inventory/screens/new_title_inventory_dialog.h"
#include "inventory/screens/title_history_dialog.h"
#include "inventory/title_inventory.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"
#include "shell/wait_cursor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace dv {

TitleInventoryDialog::TitleInventoryDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_dm(*ctx.dataModule)
{
    setWindowTitle(QStringLiteral("Title Inventory"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_series = new ViewGrid(m_dm.titleSeriesModel(), {10, 10, 7, 7, 10, 10, 10, 10});
    m_series->setStatusTip(QStringLiteral("Batches of title inventory received"));
    m_forms = new ViewGrid(m_dm.titleFormsModel(), {10, 15});
    m_forms->setStatusTip(QStringLiteral("Detail of selected batch"));

    // Keeping buttons and commands in one list lets the loop below connect each pair and collect
    // the buttons in display order, ahead of Help and Exit.
    const QList<std::pair<QPushButton*, void (TitleInventoryDialog::*)()>> commands{
        {makeButton(QStringLiteral("Master Title Inventory"),
                    QStringLiteral("Click to show total available")),
         &TitleInventoryDialog::masterTitleInventory},
        {makeButton(QStringLiteral("Detail Status"), QStringLiteral("Click to show history")),
         &TitleInventoryDialog::detailStatus},
        {makeButton(QStringLiteral("&Receive"), QStringLiteral("Enter a new batch")),
         &TitleInventoryDialog::receive},
        {makeButton(QStringLiteral("&Delete"), QStringLiteral("Delete selected batch")),
         &TitleInventoryDialog::deleteSeries}};
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());

    auto* lists = new QHBoxLayout;
    // Stretch 3 to 1: the series grid gets three quarters of the extra width, the forms grid one
    // quarter.
    lists->addWidget(m_series, 3);
    lists->addWidget(m_forms, 1);
    QList<QPushButton*> buttons;
    for (const auto& [button, command] : commands) {
        connectCommand(button, &QPushButton::clicked, this, command);
        buttons.append(button);
    }
    layOutDialog(this, lists, buttons + QList<QPushButton*>{m_help, m_exit}, m_status);
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_exit}, m_status,
                             helpTopic, m_help);
    // A double click on a form does the same as the Detail Status button.
    connectCommand(m_forms, &QAbstractItemView::doubleClicked, this, &TitleInventoryDialog::detailStatus);
    resize(sizeHint().width(), 420);
}

void TitleInventoryDialog::masterTitleInventory()
{
    m_ctx.errors->run([this] { showTitlesAvailable(m_dm.connection(), *m_ctx.prompter); });
}

void TitleInventoryDialog::detailStatus()
{
    showCurrentTitleHistory(m_ctx, this);
}

void TitleInventoryDialog::receive()
{
    {
        NewTitleInventoryDialog form(m_ctx, this);
        form.exec();
    }
    m_dm.titleForms().reread();
}

void TitleInventoryDialog::deleteSeries()
{
    // The wait cursor stays for the whole delete, including any prompt deleteTitleSeries shows.
    WaitCursor wait;
    m_ctx.errors->run([this] { deleteTitleSeries(m_dm, *m_ctx.prompter, m_dm.titleSeries().currentKey()); });
}

void withTitleTables(AppContext& ctx, const std::function<void()>& work)
{
    DataModule& dm = *ctx.dataModule;
    // Tables opened by an earlier caller stay as they are.
    if (dm.titleForms().isOpen()) {
        work();
        return;
    }
    bool opened = false;
    // An exception thrown from the open skips the assignment, so opened stays false and the
    // failure path is taken.
    ctx.errors->run([&] { opened = dm.openTitleTables(); });
    if (!opened) {
        // Closing after a failed open undoes whatever part of the open did succeed.
        dm.closeTitleTables();
        ctx.prompter->error(QStringLiteral("Error opening title inventory files"));
        return;
    }
    // The guard closes the tables when the function leaves, whether work returns or throws.
    const auto closeTables = qScopeGuard([&] { dm.closeTitleTables(); });
    work();
}

void openTitleInventory(AppContext& ctx, QWidget* parent, const std::function<void()>& shown)
{
    withTitleTables(ctx, [&] {
        TitleInventoryDialog dialog(ctx, parent);
        if (shown)
            QMetaObject::invokeMethod(&dialog, shown, Qt::QueuedConnection);
        dialog.exec();
    });
}

} // namespace dv
