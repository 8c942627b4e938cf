#pragma once

#include "core/errors.h"
#include "support/scripted_prompter.h"

#include <functional>
#include <utility>

namespace dv::test {

// A ScriptedPrompter that runs `meanwhile` once, when the next confirmation is asked:
// what another computer does while this clerk reads the question.
class MeanwhilePrompter : public ScriptedPrompter
{
public:
    std::function<void()> meanwhile;

    Answer confirm(const QString& text, Buttons buttons) override
    {
        if (const std::function<void()> run = std::exchange(meanwhile, {}))
            run();
        return ScriptedPrompter::confirm(text, buttons);
    }
};

// The message of the dv::Error that `command` throws; empty when it throws none.
template <typename F> QString errorMessageOf(F&& command)
{
    try {
        command();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

} // namespace dv::test
