#pragma once

#include <QString>

namespace dv {

// The one way logic talks to the clerk: modal messages of four kinds.
// Screens install a QMessageBox implementation; tests script the answers
// and read back the exact texts that were shown.
class Prompter
{
public:
    enum class Answer { Ok, Cancel, Yes, No };
    enum class Buttons { YesNo, YesNoCancel, OkCancel, YesCancel };

    virtual ~Prompter() = default;

    virtual void error(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void information(const QString& text) = 0;
    // A confirmation; returns the button the clerk pressed.
    virtual Answer confirm(const QString& text, Buttons buttons) = 0;

    bool confirmYes(const QString& text) { return confirm(text, Buttons::YesNo) == Answer::Yes; }
    bool confirmOk(const QString& text) { return confirm(text, Buttons::OkCancel) == Answer::Ok; }
};

} // namespace dv
