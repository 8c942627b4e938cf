/*
 * Runs the Dealer Inventory document window. A dealer chooser sits above a grid of that dealer's
 * groups and a grid of the current group's items, with a column of command buttons and a context
 * menu on the items. The constructor opens the group items table and the destructor closes it.
 * Commands that can change stock either go through runGuarded or end with rereadLists, which
 * rereads the groups and returns to the item that was current. Activating the window rereads only
 * the items.
 */
#include "dealers/screens/dealer_inventory_window.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "database/data_module.h"
#include "dealers/dealer_group_commands.h"
#include "dealers/dealer_group_model.h"
#include "dealers/screens/assign_inventory_dialog.h"
#include "dealers/screens/dealer_choice.h"
#include "dealers/screens/dealer_shipping_detail_dialog.h"
#include "dealers/screens/select_status_dialog.h"
#include "inventory/screens/detail_view_dialog.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"
#include "shell/wait_cursor.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

DealerInventoryWindow::DealerInventoryWindow(AppContext& ctx, const CommandRegistry* commands,
                                             QWidget* parent)
    : DocumentWindow(parent), m_ctx(ctx), m_dm(*ctx.dataModule), m_commands(commands)
{
    setWindowTitle(QStringLiteral("Dealer Inventory"));
    // Groups of retired templates stay hidden from now on.
    if (!m_dm.groups().filtered())
        m_dm.setGroupFilter(true);
    // Opened before the item grid is built on groupItemsModel, and closed again in the destructor.
    m_dm.groupItems().open();
    buildControls();
    layOut();

    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::List, {.exit = m_exit}, m_status,
                             helpTopic, m_help);

    connectCommand(m_groups, &QAbstractItemView::doubleClicked, this,
                   &DealerInventoryWindow::currentlyAssignedInventory);
    connectCommand(m_items, &QAbstractItemView::doubleClicked, this, &DealerInventoryWindow::detail);
    m_groups->setFocus();
}

DealerInventoryWindow::~DealerInventoryWindow()
{
    m_dm.groupItems().close();
}

void DealerInventoryWindow::buildControls()
{
    m_dealer = new DealerChoice(m_dm, DealerOrder::ByName, DealerChoice::Follow::CurrentDealer);
    m_groupModel = new DealerGroupModel(m_dm.groups(), this);
    // Both grids follow the current record after pending events are handled. The item grid allows
    // extended selection for Select all and Change status.
    m_groups = new ViewGrid(*m_groupModel, {30, 10, 10, 9}, ViewGrid::Follow::AfterPendingEvents);
    m_groups->setStatusTip(QStringLiteral("Inventory currently assigned to selected dealer"));
    m_items = new ViewGrid(m_dm.groupItemsModel(), {10, 11}, ViewGrid::Follow::AfterPendingEvents);
    m_items->setSelectionMode(QAbstractItemView::ExtendedSelection);
    addItemMenu();

    addButton(QStringLiteral("&Fulfill Orders"),
              QStringLiteral("Enter a new inventory order or process purchase ZEB orders"),
              &DealerInventoryWindow::fulfillOrders);
    addButton(QStringLiteral("&Received"), QStringLiteral("Inventory received at dealer"),
              &DealerInventoryWindow::received);
    addButton(QStringLiteral("Currently Assigned Inventory"), QStringLiteral("View details"),
              &DealerInventoryWindow::currentlyAssignedInventory);
    addButton(QStringLiteral("Detail"), QStringLiteral("Click to view/edit dealer details"),
              &DealerInventoryWindow::detail);
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
}

QPushButton* DealerInventoryWindow::addButton(const QString& caption, const QString& hint,
                                              void (DealerInventoryWindow::*command)())
{
    QPushButton* button = makeButton(caption, hint);
    // Every button is at least as wide as the longest caption plus 24, so the column has an even
    // width.
    button->setMinimumWidth(
        button->fontMetrics().horizontalAdvance(QStringLiteral("Currently Assigned Inventory")) + 24);
    connectCommand(button, &QPushButton::clicked, this, command);
    m_buttons.append(button);
    return button;
}

void DealerInventoryWindow::addItemMenu()
{
    const auto add = [this](const QString& caption, void (DealerInventoryWindow::*command)()) {
        auto* action = new QAction(caption, m_items);
        connectCommand(action, &QAction::triggered, this, command);
        m_items->addAction(action);
    };
    add(QStringLiteral("Select all"), &DealerInventoryWindow::selectAllItems);
    add(QStringLiteral("Unselect all"), &DealerInventoryWindow::unselectAllItems);
    add(QStringLiteral("Change status"), &DealerInventoryWindow::changeStatus);
    m_items->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void DealerInventoryWindow::layOut()
{
    auto* dealerRow = new QHBoxLayout;
    auto* dealerLabel = new QLabel(QStringLiteral("Dealer"));
    dealerLabel->setBuddy(m_dealer);
    dealerRow->addWidget(dealerLabel);
    dealerRow->addWidget(m_dealer);
    dealerRow->addStretch();

    auto* grids = new QHBoxLayout;
    grids->setSpacing(8);
    grids->addWidget(m_groups, 3);
    grids->addWidget(m_items, 1);

    auto* lists = new QVBoxLayout;
    lists->addLayout(dealerRow);
    lists->addLayout(grids, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    // The spacer, the dealer row's height plus 6, brings the first button down level with the
    // grids.
    buttons->addSpacing(m_dealer->sizeHint().height() + 6);
    for (QPushButton* button : std::as_const(m_buttons))
        buttons->addWidget(button);
    layOutFrame(lists, buttons, {m_help, m_exit, m_buttons.first()}, m_status, 460);
}

void DealerInventoryWindow::runGuarded(const std::function<void()>& command)
{
    // The lists are reread whether or not the command succeeded.
    m_ctx.errors->run(command);
    // The command (or its rollback) may have changed the counts and statuses shown.
    rereadLists();
}

void DealerInventoryWindow::fulfillOrders()
{
    {
        // The dialog lives in its own block, so it is destroyed before the lists are reread.
        AssignInventoryDialog assign(m_ctx, m_commands, this);
        assign.exec();
    }
    rereadLists();
}

void DealerInventoryWindow::received()
{
    const int group = m_dm.groups().currentKey();
    // A key of 0 returns at once without running anything.
    if (group == 0)
        return;
    // The wait cursor lasts until the function returns, covering both the command and the reread.
    WaitCursor wait;
    runGuarded([&] { markGroupReceived(m_dm, group); });
}

void DealerInventoryWindow::currentlyAssignedInventory()
{
    if (!m_dm.groups().hasCurrent())
        return;
    {
        DealerShippingDetailDialog shippingDetail(m_ctx, this);
        shippingDetail.exec();
    }
    rereadLists();
}

void DealerInventoryWindow::detail()
{
    const int item = m_dm.groupItems().currentKey();
    if (item == 0)
        return;
    // Opens the item's detail modally. The lists are not reread afterwards.
    DetailViewDialog(m_ctx, item, this).exec();
}

void DealerInventoryWindow::selectAllItems()
{
    // Every item of the group, not only those read so far.
    while (m_items->model()->canFetchMore({}))
        m_items->model()->fetchMore({});
    m_items->selectAll();
}

void DealerInventoryWindow::unselectAllItems()
{
    m_items->clearSelection();
}

void DealerInventoryWindow::changeStatus()
{
    // The chosen keys are read before the status dialog opens, so they are fixed at that point.
    const QList<int> chosen = m_items->selectedKeys();
    const int group = m_dm.groups().currentKey();
    if (chosen.isEmpty() || group == 0)
        return;
    QString letter;
    {
        SelectStatusDialog select(m_ctx, this);
        // Cancelling the dialog, or accepting it with no status, changes nothing.
        if (select.exec() != QDialog::Accepted)
            return;
        letter = select.newStatus();
    }
    if (letter.isEmpty())
        return;
    WaitCursor wait;
    // The command leaves the items on the first one chosen.
    runGuarded([&] { changeItemStatus(m_dm, group, chosen, letter); });
}

void DealerInventoryWindow::rereadLists()
{
    // Reading the groups again reads the current group's items too, from the first:
    // come back to the item that was current.
    const int item = m_dm.groupItems().currentKey();
    m_dm.groups().reread();
    if (item != 0)
        m_dm.groupItems().locate(item);
}

void DealerInventoryWindow::rereadItems()
{
    // Rereads only the items; the groups grid and its counts stay as last read.
    m_dm.groupItems().reread();
}

} // namespace dv
