/*
 * Keeps the process-wide clock in a function-local static, created as a system clock on first use
 * and swapped by install().
 */
#include "core/clock.h"

namespace dv {

namespace {
std::shared_ptr<Clock>& installedClock()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

const Clock& Clock::current()
{
    return *installedClock();
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

ScopedFixedClock::ScopedFixedClock(const QDateTime& at) : m_clock(std::make_shared<FixedClock>(at))
{
    Clock::install(m_clock);
}

ScopedFixedClock::~ScopedFixedClock()
{
    // Reinstalls the system clock, not whichever clock was installed before this object.
    Clock::install(nullptr);
}

} // namespace dv
