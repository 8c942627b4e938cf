/*
 * Turns the commands' results into step outcomes and runs one step. runStep clears the prompter
 * and queues three Yes answers. It then runs the kind's command from the vault, dealer and care
 * tables, and a thrown exception becomes an Error outcome with its text.
 */
#include "model/model_commands.h"

namespace dv::test::model {

Outcome Outcome::of(bool ok, const ModelAgency& agency)
{
    return ok ? done() : refused(agency.prompter.last());
}

QString resultName(Outcome::Result result)
{
    switch (result) {
    case Outcome::Result::Done:
        return QStringLiteral("done");
    case Outcome::Result::Refused:
        return QStringLiteral("refused");
    case Outcome::Result::Skipped:
        return QStringLiteral("skipped");
    case Outcome::Result::Error:
        // Error falls through to the return below the switch.
        break;
    }
    return QStringLiteral("error");
}

Outcome runStep(ModelAgency& agency, const Step& step)
{
    agency.prompter.clear();
    // Only three confirmations are answered; the queue is emptied again after the step.
    agency.prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes, Prompter::Answer::Yes};
    Outcome outcome;
    try {
        // All three tables are searched, so a kind found in more than one runs each time, and the
        // last outcome stands. A kind in none leaves a Done outcome with no text.
        for (const QHash<Kind, StepCommand>* commands :
             {&vaultCommands(), &dealerCommands(), &careCommands()})
            if (const auto it = commands->constFind(step.kind); it != commands->cend())
                outcome = (*it)(agency, step.args);
    } catch (const std::exception& e) {
        // The program's error handler shows it to the clerk; the command has ended.
        outcome = {Outcome::Result::Error, QString::fromUtf8(e.what())};
    }
    agency.prompter.answers.clear();
    return outcome;
}

} // namespace dv::test::model
