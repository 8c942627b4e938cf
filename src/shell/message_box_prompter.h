#pragma once

#include "core/prompter.h"

namespace dv {

// The clerk's message boxes: modal QMessageBoxes over the active window, titled
// "Error", "Warning", "Information" and "Confirm".
class MessageBoxPrompter : public Prompter
{
public:
    void error(const QString& text) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    Answer confirm(const QString& text, Buttons buttons) override;
};

} // namespace dv
