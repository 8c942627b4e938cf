#include "app/screen_registry.h"

#include "dealers/screens/dealer_list_screen.h"
#include "inventory/screens/agency_screen.h"
#include "inventory/screens/vault_list_window.h"
#include "inventory/screens/templates_screen.h"
#include "core/app_context.h"
#include "shell/main_window.h"

namespace dv {

// One line per screen: the menu command and what it opens.
void registerScreens(TMain& main, AppContext& ctx)
{
    main.commands().setHandler(Command::AgencyInformation, [&] { OpenAgencyScreen(ctx, &main); });
    main.commands().setHandler(Command::Dealers, [&] { TfrmDealerEdit(ctx, &main).exec(); });
    main.commands().setHandler(Command::InventoryTemplates, [&] { OpenTemplateScreen(ctx, &main); });
    main.registerDocumentWindow(TMain::VaultList, [&ctx] {
        auto* list = new TfrmInvList(ctx);
        list->setTemplateScreen([&ctx](QWidget* parent) { OpenTemplateScreen(ctx, parent); });
        return list;
    });
}

} // namespace dv
