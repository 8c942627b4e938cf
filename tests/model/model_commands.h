#pragma once

#include "model/model_agency.h"

#include <QHash>
#include <functional>

namespace dv::test::model {

// What a step did: a refusal the command returns or shows, or a failure it throws, is one
// of its normal outcomes; a step without anything to act on is skipped.
struct Outcome
{
    enum class Result { Done, Refused, Skipped, Error };
    Result result = Result::Done;
    QString text;

    static Outcome done(const QString& text = {}) { return {Result::Done, text}; }
    static Outcome refused(const QString& text) { return {Result::Refused, text}; }
    static Outcome skipped(const QString& text) { return {Result::Skipped, text}; }
    // Done when `ok`, else refused with the last message the clerk saw.
    static Outcome of(bool ok, const ModelAgency& agency);
};
QString resultName(Outcome::Result result);

// Runs the step's command as the clerk's screen calls it, every confirmation answered Yes.
Outcome runStep(ModelAgency& agency, const Step& step);

// The commands of each part of the program, by kind.
using StepCommand = std::function<Outcome(ModelAgency&, const QList<int>& args)>;
const QHash<Kind, StepCommand>& vaultCommands();
const QHash<Kind, StepCommand>& dealerCommands();
const QHash<Kind, StepCommand>& careCommands();

} // namespace dv::test::model
