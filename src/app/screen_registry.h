#pragma once

namespace dv {

struct AppContext;
class TMain;

// Gives the main window's commands and document windows their screens. Each
// subsystem adds the registration of its screens here.
void registerScreens(TMain& main, AppContext& ctx);

} // namespace dv
