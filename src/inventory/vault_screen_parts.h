#pragma once

#include "shell/screen_conventions.h"

class QAbstractButton;
class QLabel;

namespace dv {

class Prompter;

// Pieces the vault's screens share.

// Buttons of a screen whose only own button is the one that closes it.
ScreenConventions::Buttons closingWith(QAbstractButton* exit);
// The shared conventions on a screen with its buttons: Escape and Alt+X, the
// hints on `statusLine`, F1 and `help` for the help topic.
ScreenConventions* adoptConventions(QWidget* screen, Prompter& prompter, ScreenConventions::Kind kind,
                                    const ScreenConventions::Buttons& buttons, QLabel* statusLine,
                                    int helpTopic, QAbstractButton* help);

} // namespace dv
