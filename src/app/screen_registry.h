#pragma once

namespace dv {

struct AppContext;
class MainWindow;

// Gives the main window's commands and document windows their screens, and puts
// those commands into `ctx` (ctx.commands) for screens that open other screens.
// Each subsystem adds the registration of its screens here.
void registerScreens(MainWindow& main, AppContext& ctx);

} // namespace dv
