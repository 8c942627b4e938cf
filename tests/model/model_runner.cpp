/*
 * Runs scripts of steps against one fresh ModelAgency per run and checks the books after every
 * step. run drives the loop, and replayScript and runRandom differ only in where the next step
 * comes from. The first unbalanced consistency report stops the run with a Failure. CommandTally
 * totals the outcomes per kind, and describeRun prints the numbered script with each outcome and
 * the findings of a failure.
 */
#include "model/model_runner.h"

#include "model/step_generator.h"
#include "model/step_printer.h"
#include "repair/consistency_check.h"

#include <QRegularExpression>

namespace dv::test::model {

namespace {

std::optional<Failure> checkBooks(const ModelAgency& agency, int step)
{
    const ConsistencyReport report = checkConsistency(agency.dm->connection());
    if (report.balanced())
        return std::nullopt;
    const ConsistencyFinding& first = report.findings.constFirst();
    // Digits in the first finding become "#", so the same kind of imbalance gives the same summary
    // whatever keys or counts it names: "series 12 short by 3" reads "series # short by #".
    static const QRegularExpression numbers(QStringLiteral("\\d+"));
    return Failure{step, report.lines(),
                   first.table + QStringLiteral(": ") + QString(first.text).replace(numbers, "#")};
}

// Runs steps on one fresh agency until `nextStep` gives none or the books fail.
RunResult run(const std::function<std::optional<Step>(const ModelAgency&, int index)>& nextStep)
{
    ModelAgency agency;
    RunResult result;
    for (int index = 0;; ++index) {
        const std::optional<Step> step = nextStep(agency, index);
        if (!step)
            return result;
        result.script.append(*step);
        result.outcomes.append(runStep(agency, *step));
        // The check runs after every step, and the first failure ends the run, so the failing step
        // is always the last one in the script.
        result.failure = checkBooks(agency, index);
        if (result.failure)
            return result;
    }
}

} // namespace

RunResult replayScript(const Script& script)
{
    return run([&](const ModelAgency&, int index) {
        return index < script.size() ? std::optional<Step>(script[index]) : std::nullopt;
    });
}

RunResult runRandom(quint32 seed, int length)
{
    StepGenerator generator(seed);
    return run([&](const ModelAgency& agency, int index) {
        // The generator is given the counts of the agency as the previous steps left it, so each
        // step is drawn against what exists at that moment.
        return index < length ? std::optional<Step>(generator.next(agency.counts())) : std::nullopt;
    });
}

void CommandTally::add(const RunResult& run)
{
    // run appends the step and its outcome together, so both lists have the same length.
    for (qsizetype i = 0; i < run.script.size(); ++i)
        add(run.script[i].kind, run.outcomes[i].result);
}

QStringList CommandTally::lines() const
{
    QStringList out;
    for (const KindInfo& info : kindInfos()) {
        const QMap<int, int> counts = m_counts.value(int(info.kind));
        int total = 0;
        QStringList parts;
        // The output order is fixed here as done, refused, error, skipped, whatever the order of
        // the enum.
        for (const Outcome::Result result : {Outcome::Result::Done, Outcome::Result::Refused,
                                             Outcome::Result::Error, Outcome::Result::Skipped}) {
            total += counts.value(int(result));
            parts.append(QStringLiteral("%1 %2").arg(counts.value(int(result))).arg(resultName(result)));
        }
        // The kind's name is padded on the right to 20 characters and the total on the left to 7,
        // so the lines form columns.
        out.append(QStringLiteral("%1 %2: %3")
                       .arg(info.name, -20)
                       .arg(total, 7)
                       .arg(parts.join(QStringLiteral(", "))));
    }
    return out;
}

QString describeRun(const RunResult& run)
{
    QString out;
    for (qsizetype i = 0; i < run.script.size(); ++i) {
        // value(i) gives a default Done outcome with no text if an outcome is missing.
        const Outcome& outcome = run.outcomes.value(i);
        out +=
            QStringLiteral("%1. %2  [%3%4]\n")
                .arg(i + 1, 3)
                .arg(printStep(run.script[i]), resultName(outcome.result),
                     outcome.text.isEmpty() ? QString() : QStringLiteral(": ") + outcome.text.simplified());
    }
    if (run.failure)
        out += QStringLiteral("The books check after step %1:\n  %2\n")
                   .arg(run.failure->step + 1)
                   .arg(run.failure->findings.join(QStringLiteral("\n  ")));
    return out;
}

} // namespace dv::test::model
