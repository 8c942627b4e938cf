#include "app/screen_registry.h"

#include "dealers/dealer_list_screen.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace dv {

void registerScreens(TMain& main, AppContext& ctx)
{
    main.commands().setHandler(Command::Dealers, [&] { TfrmDealerEdit(ctx, &main).exec(); });
    // One line per screen, for example:
    //   main.commands().setHandler(Command::Dealers, [&] { TfrmDealers(ctx, &main).exec(); });
    //   main.registerDocumentWindow(TMain::VaultList, [&] { return new TfrmVaultList(ctx); });
}

} // namespace dv
