#pragma once

#include "model/model_agency.h"
#include "model/model_step.h"

#include <random>

namespace dv::test::model {

// Draws random steps from a seed: a kind by its weight among those that have something to act
// on, and arguments from what the agency holds now (existing series, groups, items, dealers),
// now and then one that a command must refuse (an overlapping series, too many units).
class StepGenerator
{
public:
    explicit StepGenerator(quint32 seed) : m_random(seed) {}
    Step next(const AgencyCounts& counts);

private:
    int between(int low, int high); // low to high, both included
    int ordinal(int count) { return between(1, qMax(count, 1)); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    QList<int> argumentsOf(Kind kind, const AgencyCounts& counts);
    QList<int> receiveArguments(const AgencyCounts& counts);
    QList<int> itemRun(int groupOrSeries, int mostItems, int letterCount);

    std::mt19937 m_random;
};

// Whether the agency holds what a step of the kind acts on.
bool applicable(Kind kind, const AgencyCounts& counts);

} // namespace dv::test::model
