#pragma once

#include <QDateTime>
#include <memory>

namespace dv {

// The one source of "now" for everything that stamps, logs or schedules.
// Tests install a FixedClock so that times are known in advance.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The clock in use: the system clock unless a test installed another.
    static const Clock& current();
    static QDateTime currentDateTime() { return current().now(); }
    // Installs a clock (nullptr restores the system clock).
    static void install(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still until moved; for tests.
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime& at) : m_at(at) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime& at) { m_at = at; }
    void advanceSeconds(qint64 seconds) { m_at = m_at.addSecs(seconds); }

private:
    QDateTime m_at;
};

// Installs a fixed clock for the lifetime of the object; restores the system clock after.
class ScopedFixedClock
{
public:
    explicit ScopedFixedClock(const QDateTime& at);
    ~ScopedFixedClock();
    FixedClock& clock() { return *m_clock; }

private:
    std::shared_ptr<FixedClock> m_clock;
};

} // namespace dv
