#pragma once

#include <QList>
#include <QString>

namespace dv {

// Every command of the main menu, plus the steps of the clerk's session that later
// screens fill in (they have no menu item of their own).
enum class Command {
    None,
    // File
    LogIn,
    LogOut,
    Exit,
    // Inventory
    DealerInventory,
    VaultInventory,
    TitleInventory,
    FindSerial,
    VaultOrder,
    DocumentTracking,
    // Reports
    PackingLists,
    DealerInventoryReports,
    OutstandingOrders,
    ReturnsReport,
    DealerList,
    DealerAudit,
    VaultReports,
    TitlesReport,
    HostReports,
    // Maintenance
    AgencyInformation,
    Dealers,
    InventoryTemplates,
    Backup,
    SetupAutomaticBackup,
    Restore,
    Purge,
    TableMaintenance,
    ViewBackupArchives,
    ViewRestoreLog,
    ViewDailyLog,
    ViewErrorLog,
    // Communications
    HostTransfer,
    ChangePassword,
    // Help
    HelpContents,
    HelpSearch,
    HelpHowToUse,
    About,
    // Not on the menu: the shipped/on-hand report for all dealers shown after sign-in.
    SignInDealerReport,
    // Not on the menu: the notice of a refused host batch that waits, shown at sign-in.
    SignInHostNotice,
    // Not on the menu: the Purchase Orders screen, opened from Assign New Dealer Inventory.
    PurchaseOrders,
};

// One line of the main menu. Depth 0 is a menu of the menu bar, depth 1 an item of it
// (a sub-menu when the next line has depth 2), depth 2 an item of that sub-menu.
// A line without caption is a separator.
struct MenuEntry
{
    int depth = 0;
    QString caption;
    QString shortcut;  // "F12", "F11", "F1", "Ctrl+F" or empty
    QString hint;      // the long hint shown in the status bar
    int helpTopic = 0; // 0: none
    Command command = Command::None;
    bool alwaysDisabled = false;

    bool isSeparator() const { return caption.isEmpty(); }
};

// The main menu, line by line, in its order.
const QList<MenuEntry>& mainMenuTable();

} // namespace dv
