#pragma once

#include "model/model_commands.h"
#include "model/model_step.h"

#include <QMap>
#include <optional>

namespace dv::test::model {

// The books check's findings after a step.
struct Failure
{
    int step = 0; // index into the script
    QStringList findings;
    // The first finding with its numbers left out: a shorter script fails the same way when
    // its signature is the same.
    QString signature;
};

struct RunResult
{
    Script script; // the steps run, up to the failing one
    QList<Outcome> outcomes;
    std::optional<Failure> failure;
};

// How many steps of each kind ran, and with which result.
class CommandTally
{
public:
    void add(Kind kind, Outcome::Result result) { ++m_counts[int(kind)][int(result)]; }
    void add(const RunResult& run);
    // One line per kind: its name and the steps done, refused, failed and skipped.
    QStringList lines() const;

private:
    QMap<int, QMap<int, int>> m_counts;
};

// Runs the script on a fresh agency, running the books check after every step; stops at the
// first step after which the books do not balance.
RunResult replayScript(const Script& script);
// Runs `length` steps drawn from `seed` on a fresh agency, each drawn from the agency as the
// steps before it left it, with the books check after each.
RunResult runRandom(quint32 seed, int length);

// The run's steps with their outcomes, and the findings of a failure.
QString describeRun(const RunResult& run);

} // namespace dv::test::model
