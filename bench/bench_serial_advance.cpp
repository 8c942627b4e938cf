// Advancing a serial by 1, 1,000 and 65,535 items: AdvanceSerial, which adds
// the steps position by position, against AdvanceSerialStepwise, which takes
// them one at a time (the baseline). Prints nanoseconds per call and the ratio.

#include "inventory/serial_advance.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

namespace {

struct Series
{
    const char* label;
    QString serial;
    QString mask;
    QString description;
    QString tagType;
};

using Advance = dv::SerialAdvance (*)(const QString&, const QString&, const QString&, const QString&, int);

struct Timing
{
    double nsPerCall = 0;
    dv::SerialAdvance result;
};

// Average time of one call: the number of calls doubles until a run lasts
// 50 ms; the best of three such runs counts (the machine is shared).
Timing measure(Advance advance, const Series& s, int steps)
{
    constexpr qint64 kRunNs = 50'000'000;
    Timing timing;
    qint64 calls = 1;
    for (int run = 0; run < 3;) {
        QElapsedTimer timer;
        timer.start();
        for (qint64 i = 0; i < calls; ++i)
            timing.result = advance(s.serial, s.mask, s.description, s.tagType, steps);
        const qint64 ns = timer.nsecsElapsed();
        if (ns < kRunNs) {
            calls *= 2;
            continue;
        }
        const double perCall = double(ns) / double(calls);
        if (run++ == 0 || perCall < timing.nsPerCall)
            timing.nsPerCall = perCall;
    }
    return timing;
}

} // namespace

int main()
{
    const Series series[] = {
        {"plate A10BCD a99aaa P", "A10BCD", "a99aaa", "PASSENGER", "P"},
        {"decal AB1010 aa9999 C", "AB1010", "aa9999", "DECAL", "C"},
        {"form 0000001 9999999 D", "0000001", "9999999", "TITLE", "D"},
    };
    const int stepCounts[] = {1, 1000, dv::kMaxAdvanceSteps};

    std::printf("Advancing a serial: AdvanceSerial (lap-wise) against AdvanceSerialStepwise "
                "(one step at a time, baseline)\n\n");
    std::printf("%-24s %6s %12s %14s %9s  %s\n", "series", "steps", "lap-wise ns", "stepwise ns", "ratio",
                "serial reached");
    // Warm the caches and the allocator before the first figure.
    measure(&dv::advanceSerial, series[0], 1);
    measure(&dv::advanceSerialStepwise, series[0], 1);

    int status = 0;
    for (const Series& s : series) {
        for (const int steps : stepCounts) {
            const Timing fast = measure(&dv::advanceSerial, s, steps);
            const Timing slow = measure(&dv::advanceSerialStepwise, s, steps);
            const bool same =
                fast.result.serial == slow.result.serial && fast.result.error == slow.result.error;
            std::printf("%-24s %6d %12.1f %14.1f %8.1fx  %s%s\n", s.label, steps, fast.nsPerCall,
                        slow.nsPerCall, slow.nsPerCall / fast.nsPerCall, qPrintable(fast.result.serial),
                        same ? "" : "  MISMATCH with stepwise");
            if (!same)
                status = 1;
        }
    }
    std::printf("\nratio = stepwise time / lap-wise time (above 1: the lap-wise sum is faster)\n");
    return status;
}
