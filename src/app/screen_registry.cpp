#include "app/screen_registry.h"

#include "inventory/inv_list_form.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace dv {

void registerScreens(TMain& main, AppContext& ctx)
{
    // One line per screen, for example:
    //   main.commands().setHandler(Command::Dealers, [&] { TfrmDealers(ctx, &main).exec(); });
    //   main.registerDocumentWindow(TMain::VaultList, [&] { return new TfrmVaultList(ctx); });
    main.registerDocumentWindow(TMain::VaultList, [&ctx] { return new TfrmInvList(ctx); });
}

} // namespace dv
