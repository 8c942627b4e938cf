#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace dv::bench {

// Wall-clock and processor time of one run, in milliseconds. The processor time
// leaves out the waits for the disk and for other programs on a busy machine.
struct Timing
{
    double wall = 1e300;
    double cpu = 1e300;

    // Keeps the better of this and another run, each figure on its own.
    void keepBest(const Timing& other)
    {
        wall = std::min(wall, other.wall);
        cpu = std::min(cpu, other.cpu);
    }
};

inline Timing timingOf(const std::function<void()>& run)
{
    QElapsedTimer timer;
    const std::clock_t cpuStart = std::clock();
    timer.start();
    run();
    return {timer.nsecsElapsed() / 1e6, (std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC};
}

inline double millisecondsOf(const std::function<void()>& run)
{
    return timingOf(run).wall;
}

// Prints the command's and the bare run's times and their ratios, wall clock and processor.
inline void printRatio(const char* what, const Timing& command, const Timing& bare)
{
    std::printf("%-42s wall %7.1f / %7.1f ms = %5.2f   cpu %7.1f / %7.1f ms = %5.2f\n", what, command.wall,
                bare.wall, command.wall / bare.wall, command.cpu, bare.cpu, command.cpu / bare.cpu);
}

} // namespace dv::bench
