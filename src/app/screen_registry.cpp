#include "app/screen_registry.h"

#include "inventory/agency_screen.h"
#include "inventory/template_screen.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace dv {

void registerScreens(TMain& main, AppContext& ctx)
{
    // One line per screen, for example:
    //   main.commands().setHandler(Command::Dealers, [&] { TfrmDealers(ctx, &main).exec(); });
    //   main.registerDocumentWindow(TMain::VaultList, [&] { return new TfrmVaultList(ctx); });
    main.commands().setHandler(Command::InventoryTemplates, [&] { OpenTemplateScreen(ctx, &main); });
    main.commands().setHandler(Command::AgencyInformation, [&] { OpenAgencyScreen(ctx, &main); });
}

} // namespace dv
