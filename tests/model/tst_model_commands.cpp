// Random sequences of the clerk's commands on a small agency, with the books check after
// every step.
#include "model/model_runner.h"
#include "model/script_shrinker.h"
#include "model/step_generator.h"
#include "model/step_printer.h"

#include <QElapsedTimer>
#include <QtTest>
#include <random>

using namespace dv::test::model;

namespace {

// The seeds the test command runs, each for this many steps.
constexpr int kCiSteps = 80;
const QList<quint32> kCiSeeds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// A failing run shrunk to its shortest script, as the report prints it.
QString shrunkReport(quint32 seed, const RunResult& failing)
{
    const RunResult shrunk = shrinkFailure(failing);
    return QStringLiteral("seed %1 failed at step %2; shrunk to %3 steps:\n%4")
        .arg(seed)
        .arg(failing.failure->step + 1)
        .arg(shrunk.script.size())
        .arg(describeRun(shrunk));
}

int environmentNumber(const char* name, int otherwise)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : otherwise;
}

} // namespace

class TestModelCommands : public QObject
{
    Q_OBJECT

private slots:
    void printedStepsReadBack();
    void seeds_data();
    void seeds();
    void regressions_data();
    void regressions();
    void randomSeedsForAWhile();
};

void TestModelCommands::printedStepsReadBack()
{
    StepGenerator generator(7);
    AgencyCounts counts;
    counts.series = counts.groups = counts.dealers = counts.purchaseOrders = counts.items = 3;
    counts.titleSeries = counts.availableForms = counts.archives = 2;
    for (int i = 0; i < 500; ++i) {
        const Step step = generator.next(counts);
        const std::optional<Step> read = parseStep(printStep(step));
        QVERIFY2(read && *read == step, qPrintable(printStep(step)));
    }
}

void TestModelCommands::seeds_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : kCiSeeds)
        QTest::addRow("seed %u", seed) << seed;
}

void TestModelCommands::seeds()
{
    QFETCH(quint32, seed);
    const RunResult run = runRandom(seed, kCiSteps);
    if (run.failure)
        QFAIL(qPrintable(shrunkReport(seed, run)));
    QCOMPARE(run.script.size(), kCiSteps);
}

// Scripts that once unbalanced the books.
void TestModelCommands::regressions_data()
{
    QTest::addColumn<QStringList>("script");
    // Update Detail set a dealer's item back to Available while it stayed in the group.
    QTest::newRow("update detail on a dealer's item")
        << QStringList{"receive 7 MC from no. 15", "ship 1 MC to dealer 1",
                       "update detail: items 1+1 of item series 1 to A"};
    // Deleting a series left its items' history behind.
    QTest::newRow("delete a series") << QStringList{"receive 3 DC27 from no. 3", "delete series 1"};
    // The purge removed a used-up series while the group shipped from it stayed (its packing
    // list not printed yet), and the group named a series that no longer existed.
    QTest::newRow("purge a series with an unprinted group")
        << QStringList{"receive 8 DC27 from no. 1", "ship 3 DC27 to dealer 3", "return series 1 to the state",
                       "change status: items 1+3 of item group 1 to R", "purge what ended before day +1"};
}

void TestModelCommands::regressions()
{
    QFETCH(QStringList, script);
    const RunResult run = replayScript(parseScript(script));
    QVERIFY2(!run.failure, qPrintable(describeRun(run)));
}

// Runs random seeds for DV_MODEL_SECONDS (from DV_MODEL_SEED on, else from a random one),
// DV_MODEL_STEPS steps each, and prints how many steps of each command ran (with DV_MODEL_SHOW=1
// every sequence too).
void TestModelCommands::randomSeedsForAWhile()
{
    const int seconds = environmentNumber("DV_MODEL_SECONDS", 0);
    if (seconds <= 0)
        QSKIP("DV_MODEL_SECONDS is not set");
    const int steps = environmentNumber("DV_MODEL_STEPS", kCiSteps);
    quint32 seed = quint32(environmentNumber("DV_MODEL_SEED", int(std::random_device()() & 0x7fffffff)));
    const bool showRuns = environmentNumber("DV_MODEL_SHOW", 0) != 0;
    CommandTally tally;
    QStringList failures;
    QElapsedTimer timer;
    timer.start();
    int runs = 0;
    for (; timer.elapsed() < seconds * 1000LL; ++seed, ++runs) {
        const RunResult run = runRandom(seed, steps);
        tally.add(run);
        if (showRuns)
            qInfo().noquote() << QStringLiteral("seed %1:\n").arg(seed) + describeRun(run);
        if (run.failure) {
            failures.append(shrunkReport(seed, run));
            qInfo().noquote() << failures.last();
        }
    }
    qInfo().noquote() << QStringLiteral("%1 sequences of up to %2 steps in %3 s (seeds up to %4), %5 failed")
                             .arg(runs)
                             .arg(steps)
                             .arg(timer.elapsed() / 1000)
                             .arg(seed - 1)
                             .arg(failures.size());
    for (const QString& line : tally.lines())
        qInfo().noquote() << line;
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestModelCommands)
#include "tst_model_commands.moc"
