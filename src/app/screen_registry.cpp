#include "app/screen_registry.h"

#include "dealers/dealer_list_screen.h"
#include "inventory/agency_screen.h"
#include "inventory/inv_list_form.h"
#include "inventory/template_screen.h"
#include "shell/app_context.h"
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
