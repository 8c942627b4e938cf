/*
 * Builds the main menu once as a flat, ordered list of MenuEntry lines. The helpers fix the depth
 * of each kind of line (0 for a bar menu, 1 for an item, 2 for a sub-menu item), so the table
 * reads as captions, hints, help topics and commands. Nesting comes only from the order: each
 * depth-2 line belongs to the nearest depth-1 line above it.
 */
#include "core/main_menu.h"

namespace dv {

namespace {

// A bar menu has a help topic but no shortcut, hint or command.
MenuEntry menu(const char* caption, int help)
{
    return {0, QString::fromUtf8(caption), {}, {}, help, Command::None, false};
}

// The braced values follow MenuEntry's field order: depth, caption, shortcut, hint, helpTopic,
// command, alwaysDisabled. The shortcut is empty unless one is given.
MenuEntry item(const char* caption, const char* hint, int help, Command command, const char* shortcut = "")
{
    return {
        1,    QString::fromUtf8(caption), QString::fromUtf8(shortcut), QString::fromUtf8(hint), help, command,
        false};
}

// Sub-menu items carry neither a help topic nor a shortcut.
MenuEntry subItem(const char* caption, const char* hint, Command command)
{
    return {2, QString::fromUtf8(caption), {}, QString::fromUtf8(hint), 0, command, false};
}

// Built as an ordinary item with Command::None and then flagged alwaysDisabled. For example,
// "Vault &Order" keeps its hint and help topic 1225 but has no command behind it.
MenuEntry disabledItem(const char* caption, const char* hint, int help)
{
    MenuEntry entry = item(caption, hint, help, Command::None);
    entry.alwaysDisabled = true;
    return entry;
}

// The empty caption is what makes isSeparator true. The depth places the separator in a bar menu
// (1) or in a sub-menu (2).
MenuEntry separator(int depth = 1)
{
    return {depth, {}, {}, {}, 0, Command::None, false};
}

} // namespace

// The static local is built on the first call, and C++ makes that construction thread-safe. Every
// later call returns a reference to the same list.
const QList<MenuEntry>& mainMenuTable()
{
    // Items with Command::None that are followed by depth-2 lines act as sub-menu heads ("&Dealer"
    // under Reports, "View &Logs" under Maintenance). The "Error" line is written out in full
    // because subItem gives no help topic, and it needs topic 70.
    static const QList<MenuEntry> table = {
        menu("&File", 1230),
        item("&Log in", "Begin a new user session", 1230, Command::LogIn, "F12"),
        item("Log &out", "End user session", 1230, Command::LogOut, "F11"),
        separator(),
        item("E&xit", "Close the program", 1230, Command::Exit),

        menu("&Inventory", 1220),
        item("&Dealer", "View current dealer inventory", 1205, Command::DealerInventory),
        item("&Vault", "View current vault inventory", 1210, Command::VaultInventory),
        item("&Title", "View current title inventory", 0, Command::TitleInventory),
        item("&Find Serial", "Find a plate, decal or title form by its serial", 0, Command::FindSerial,
             "Ctrl+F"),
        disabledItem("Vault &Order", "Enter an order for vault inventory", 1225),
        item("Do&cument Tracking", "View document tracking status", 1235, Command::DocumentTracking),

        menu("&Reports", 1240),
        item("&Packing Lists", "View/print packing lists for dealer orders", 500, Command::PackingLists),
        item("&Dealer", "Dealer reporting options", 0, Command::None),
        subItem("&Inventory reports...", "View/print dealer inventory counts and status",
                Command::DealerInventoryReports),
        subItem("&Outstanding orders", "Display current back orders", Command::OutstandingOrders),
        subItem("&Returns", "", Command::ReturnsReport),
        separator(2),
        subItem("Dealer &List", "View/print current dealer phone list", Command::DealerList),
        subItem("&Audit", "", Command::DealerAudit),
        item("&Vault", "View/print current inventory levels and status", 0, Command::VaultReports),
        item("&Titles", "View/print current title inventory counts", 1255, Command::TitlesReport),
        item("ZEB &Host", "Print daily bundle reports", 0, Command::HostReports),

        menu("&Maintenance", 1250),
        item("&Vault", "View/edit vault Information", 100, Command::AgencyInformation),
        item("&Dealer", "View/edit dealer profiles", 200, Command::Dealers),
        item("Inventory &Template", "View/edit inventory templates", 250, Command::InventoryTemplates),
        separator(),
        item("&Backup", "Backup all current databases", 260, Command::Backup),
        item("Setup Automatic Backup", "", 0, Command::SetupAutomaticBackup),
        item("&Restore", "Restore databases from backup", 265, Command::Restore),
        item("&Purge", "Remove old data from databases", 0, Command::Purge),
        item("Table &Maintenance", "Repair database tables and indexes", 270, Command::TableMaintenance),
        separator(),
        item("View &Logs", "Select a log file to view", 0, Command::None),
        subItem("Backup", "View contents backup archives", Command::ViewBackupArchives),
        subItem("Restore", "View backup/restore history", Command::ViewRestoreLog),
        subItem("Daily", "", Command::ViewDailyLog),
        {2, QStringLiteral("Error"), {}, QStringLiteral("View error log"), 70, Command::ViewErrorLog, false},

        menu("&Communications", 1260),
        item("&ZEB Host File Transfer", "Transfer title and report files from ZEB host computer", 0,
             Command::HostTransfer),
        disabledItem("Change &Password", "Change ZEB communication password", 0),

        menu("&Help", 1270),
        item("&Contents", "View help table of contents", 0, Command::HelpContents, "F1"),
        item("&Search", "Search for help on..?", 0, Command::HelpSearch),
        item("&How to Use Help", "Help on using the help system", 0, Command::HelpHowToUse),
        separator(),
        item("&About...", "View program version", 0, Command::About),
    };
    return table;
}

} // namespace dv
