/*
 * Builds ScreenConventions for a vault screen in one call, handing on the buttons, status line and
 * help topic in that order. A screen whose only button closes it passes closingWith(exit).
 */
#include "inventory/vault_screen_parts.h"

#include "shell/dialog_parts.h"

#include <QLabel>

namespace dv {

ScreenConventions::Buttons closingWith(QAbstractButton* exit)
{
    ScreenConventions::Buttons buttons;
    buttons.exit = exit;
    return buttons;
}

ScreenConventions* adoptConventions(QWidget* screen, Prompter& prompter, ScreenConventions::Kind kind,
                                    const ScreenConventions::Buttons& buttons, QLabel* statusLine,
                                    int helpTopic, QAbstractButton* help)
{
    auto* conventions = new ScreenConventions(screen, prompter, kind);
    conventions->setButtons(buttons);
    conventions->setStatusLine(statusLine);
    conventions->setHelpTopic(helpTopic, help);
    return conventions;
}

} // namespace dv
