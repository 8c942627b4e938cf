#pragma once

#include "core/main_menu.h"

#include <QHash>
#include <functional>

namespace dv {

class Prompter;

// The screens behind the menu commands. Each subsystem registers the handler of
// its commands at start-up (src/app/screen_registry.cpp); the main window runs
// the handler when the command is chosen. A command with no handler yet tells
// the clerk that its screen is not available in this version.
class CommandRegistry
{
public:
    using Handler = std::function<void()>;

    void setHandler(Command command, Handler handler) { m_handlers.insert(int(command), std::move(handler)); }
    bool has(Command command) const { return m_handlers.contains(int(command)); }

    // Runs the command's handler; without one shows notAvailableText().
    void run(Command command, Prompter& prompter) const;
    // Runs the handler when there is one; false when there is none.
    bool runIfRegistered(Command command) const;

    static QString notAvailableText();

private:
    QHash<int, Handler> m_handlers;
};

} // namespace dv
