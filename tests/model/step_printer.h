#pragma once

#include "model/model_step.h"

#include <optional>

namespace dv::test::model {

// A step as the clerk would say it, for example "ship 5 DC27 to dealer 1".
QString printStep(const Step& step);
// The step a printed line stands for; none when it is no step's form.
std::optional<Step> parseStep(const QString& line);

// A script as numbered lines, one step a line.
QString printScript(const Script& script);
// The steps of printed lines (without numbers); throws std::invalid_argument at a line that is
// no step.
Script parseScript(const QStringList& lines);

} // namespace dv::test::model
