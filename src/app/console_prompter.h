#pragma once

#include "core/prompter.h"

namespace dv {

// Messages on the standard error stream, for the administrator's command-line
// options that run without a window. Confirmations are answered "No"/"Cancel".
class ConsolePrompter : public Prompter
{
public:
    void error(const QString& text) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    Answer confirm(const QString& text, Buttons buttons) override;
};

} // namespace dv
