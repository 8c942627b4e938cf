/*
 * Connects each menu command of the main window to the screen or action it opens, and registers
 * factories for the three document windows. The handlers capture `main` and `ctx` by reference, so
 * both must outlive the commands; program.cpp clears ctx.commands once the window is gone. Most
 * dialogs are built on the stack and run modally through exec(), so each one closes before its
 * handler returns.
 */
#include "app/screen_registry.h"

#include "backup/screens/automatic_backup_dialog.h"
#include "backup/screens/backup_commands.h"
#include "backup/screens/log_view_commands.h"
#include "core/activity_logs.h"
#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/error_handler.h"
#include "database/data_module.h"
#include "dealers/dealer_inventory_reports.h"
#include "dealers/screens/dealer_inventory_reporting_dialog.h"
#include "dealers/screens/dealer_inventory_window.h"
#include "dealers/screens/dealer_list_screen.h"
#include "dealers/screens/packing_list_selection_dialog.h"
#include "dealers/screens/purchase_orders_dialog.h"
#include "dealers/screens/returned_inventory_report_dialog.h"
#include "dealers/screens/shipped_on_hand_dealer_inventory_dialog.h"
#include "doctrack/screens/document_tracking_window.h"
#include "host/screens/host_file_transfer_screen.h"
#include "host/screens/host_report_command.h"
#include "inventory/screens/agency_screen.h"
#include "inventory/screens/serial_finder_dialog.h"
#include "inventory/screens/templates_screen.h"
#include "inventory/screens/title_inventory_dialog.h"
#include "inventory/screens/titles_screen.h"
#include "inventory/screens/vault_list_window.h"
#include "inventory/screens/vault_reporting_dialog.h"
#include "repair/screens/purge_inventory_dialog.h"
#include "repair/screens/table_repair_dialog.h"
#include "report/screens/report_preview.h"
#include "shell/main_window.h"

#include <QApplication>

namespace dv {

// One line per screen: the menu command and what it opens.
void registerScreens(MainWindow& main, AppContext& ctx)
{
    main.commands().setHandler(Command::AgencyInformation, [&] { openAgencyScreen(ctx, &main); });
    main.commands().setHandler(Command::Dealers, [&] { DealerListScreen(ctx, &main).exec(); });
    main.commands().setHandler(Command::InventoryTemplates, [&] { openTemplateScreen(ctx, &main); });
    // Opened from Assign New Dealer Inventory, over it.
    main.commands().setHandler(Command::PurchaseOrders, [&] {
        // When Assign New Dealer Inventory is open as a modal dialog, the purchase-order dialog is
        // parented to it so that it stacks above it rather than under the main window.
        QWidget* over = QApplication::activeModalWidget();
        PurchaseOrdersDialog(ctx, over ? over : &main).exec();
    });
    main.commands().setHandler(Command::HostReports, [&] {
        // Reads the host reports from the environment's reports folder at the moment the command
        // runs.
        printHostReport(*ctx.prompter, ctx.environment->reportsFolder(), &main);
    });
    main.commands().setHandler(Command::PackingLists, [&] { PackingListSelectionDialog(ctx, &main).exec(); });
    main.commands().setHandler(Command::VaultReports, [&] { VaultReportingDialog(ctx, &main).exec(); });
    main.commands().setHandler(Command::HostTransfer, [&] { openHostFileTransfer(ctx, &main); });
    main.commands().setHandler(Command::SignInHostNotice, [&] { showWaitingBatchAtSignIn(ctx); });
    main.commands().setHandler(Command::TitleInventory, [&] { openTitleInventory(ctx, &main); });
    main.commands().setHandler(Command::FindSerial, [&] { openSerialFinder(ctx, main); });
    main.commands().setHandler(Command::TitlesReport, [&] { openTitlesScreen(ctx, &main); });
    main.commands().setHandler(Command::Purge, [&] { runPurgeCommand(ctx, &main); });
    main.commands().setHandler(Command::TableMaintenance, [&] { TableRepairDialog(ctx, &main).exec(); });
    main.commands().setHandler(Command::DealerInventoryReports,
                               [&] { DealerInventoryReportingDialog(ctx, &main).exec(); });
    main.commands().setHandler(Command::DealerList, [&] {
        // The listing runs inside the error handler, so a database failure is reported instead of
        // escaping the menu handler.
        ctx.errors->run(
            [&] { previewReport(dealerListing(ctx.dataModule->connection()), *ctx.prompter, &main); });
    });
    main.commands().setHandler(Command::DealerAudit,
                               [&] { ShippedOnHandDealerInventoryDialog(ctx, &main).exec(); });
    main.commands().setHandler(Command::SignInDealerReport, [&] { previewSignInDealerReport(ctx, &main); });
    main.commands().setHandler(Command::ReturnsReport,
                               [&] { ReturnedInventoryReportDialog(ctx, &main).exec(); });
    // archiveDialog gets true here and false for Restore below; the dialog it returns is handed to
    // the matching backup or restore action.
    main.commands().setHandler(Command::Backup,
                               [&] { backUpFromMenu(ctx, main, archiveDialog(ctx, &main, true)); });
    main.commands().setHandler(Command::Restore,
                               [&] { restoreFromMenu(ctx, main, archiveDialog(ctx, &main, false)); });
    main.commands().setHandler(Command::SetupAutomaticBackup, [&] { setUpAutomaticBackup(ctx, &main); });
    main.commands().setHandler(Command::ViewBackupArchives, [&] { viewBackupArchives(ctx, &main); });
    main.commands().setHandler(Command::ViewRestoreLog, [&] { viewLog(ctx, ActivityLogs::Restore, &main); });
    main.commands().setHandler(Command::ViewDailyLog, [&] { viewLog(ctx, ActivityLogs::Daily, &main); });
    main.commands().setHandler(Command::ViewErrorLog, [&] { viewLog(ctx, ActivityLogs::ErrorLog, &main); });
    // Screens reach the menu's screens through the same commands.
    ctx.commands = &main.commands();
    // Builds a new window each time the factory is called, and passes it a way to open the
    // templates screen over whatever parent it names.
    main.registerDocumentWindow(MainWindow::VaultList, [&ctx] {
        auto* list = new VaultListWindow(ctx);
        list->setTemplateScreen([&ctx](QWidget* parent) { openTemplateScreen(ctx, parent); });
        return list;
    });
    // The dealer inventory window is given the main window's commands, so it can run menu commands
    // such as Purchase Orders from inside itself.
    main.registerDocumentWindow(MainWindow::DealerInventoryList,
                                [&ctx, &main] { return new DealerInventoryWindow(ctx, &main.commands()); });
    main.registerDocumentWindow(MainWindow::DocumentTrackingList,
                                [&ctx] { return new DocumentTrackingWindow(ctx); });
}

} // namespace dv
