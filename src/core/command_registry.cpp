/*
 * Looks up and runs menu command handlers stored by command number, with a message to the clerk
 * when none is registered.
 */
#include "core/command_registry.h"

#include "core/prompter.h"

namespace dv {

QString CommandRegistry::notAvailableText()
{
    return QStringLiteral("This screen is not available in this version.");
}

void CommandRegistry::run(Command command, Prompter& prompter) const
{
    // A missing handler is not an error: the clerk sees notAvailableText() through the prompter.
    if (!runIfRegistered(command))
        prompter.information(notAvailableText());
}

bool CommandRegistry::runIfRegistered(Command command) const
{
    const auto it = m_handlers.constFind(int(command));
    if (it == m_handlers.constEnd())
        return false;
    // A copy: the handler may replace itself while it runs.
    const Handler handler = *it;
    handler();
    return true;
}

} // namespace dv
