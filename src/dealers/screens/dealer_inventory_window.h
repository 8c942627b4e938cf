#pragma once

#include "shell/document_window.h"

#include <functional>

class QLabel;
class QPushButton;

namespace dv {

struct AppContext;
class CommandRegistry;
class DataModule;
class DealerChoice;
class DealerGroupModel;
class ViewGrid;

// Dealer Inventory: the groups shipped to the chosen dealer (red until their
// packing list is printed, blue until the dealer received them) and the items of
// the current group, with the commands that follow stock at the dealer: ship new
// stock ("&Fulfill Orders"), mark a group received, open a group's shipping detail,
// an item's detail, and change the status of chosen items (the item grid's pop-up
// menu). A document window of the main window; from its first opening on, groups
// of retired templates stay hidden.
class DealerInventoryWindow : public DocumentWindow
{
    Q_OBJECT

public:
    // `commands` runs the Purchase Orders command for the Assign screen (none: not available).
    explicit DealerInventoryWindow(AppContext& ctx, const CommandRegistry* commands = nullptr,
                                   QWidget* parent = nullptr);
    ~DealerInventoryWindow() override;

    static constexpr int helpTopic = 1205;

    DealerChoice* dealerChoice() const { return m_dealer; }
    ViewGrid* groupGrid() const { return m_groups; }
    ViewGrid* itemGrid() const { return m_items; }

    // The commands of the buttons and of the item grid's pop-up menu.
    void fulfillOrders();
    void received();
    void currentlyAssignedInventory();
    void detail();
    void selectAllItems();
    void unselectAllItems();
    void changeStatus();
    // Reads the current group's items again, staying on the current item.
    void rereadItems();

protected:
    void activated() override { rereadItems(); }

private:
    void buildControls();
    void layOut();
    QPushButton* addButton(const QString& caption, const QString& hint,
                           void (DealerInventoryWindow::*command)());
    void addItemMenu();
    // Runs a command through the error handler, then shows the groups and items as it left them.
    void runGuarded(const std::function<void()>& command);
    // Reads the groups and the current group's items again, staying where they were.
    void rereadLists();

    AppContext& m_ctx;
    DataModule& m_dm;
    const CommandRegistry* m_commands;
    DealerGroupModel* m_groupModel = nullptr;
    DealerChoice* m_dealer = nullptr;
    ViewGrid* m_groups = nullptr;
    ViewGrid* m_items = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
