#pragma once

#include "core/prompter.h"

#include <QList>
#include <functional>

namespace dv {

// Holds the messages a command gives while it must not wait for the clerk (it holds a
// lock other clerks wait for) and shows them through `target` on showHeld(), in order.
// It asks no questions: a confirmation throws dv::Error.
class HeldPrompter : public Prompter
{
public:
    explicit HeldPrompter(Prompter& target) : m_target(target) {}

    void error(const QString& text) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    Answer confirm(const QString& text, Buttons buttons) override;

    void showHeld();

private:
    Prompter& m_target;
    QList<std::function<void()>> m_held;
};

} // namespace dv
