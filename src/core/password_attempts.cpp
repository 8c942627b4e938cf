/*
 * Counts wrong access codes and turns the count into a growing wait. tryCode refuses while a wait
 * runs; otherwise it checks the code through AccessCode against the Clock's date and records the
 * result. recordWrong sets the next allowed time, and recordRight clears both the count and the
 * time. The LogFile is held by reference and must outlive this object.
 */
#include "core/password_attempts.h"

#include "core/access_code.h"
#include "core/clock.h"
#include "core/log_file.h"

#include <algorithm>

namespace dv {

namespace {
constexpr qint64 firstWait = 5;
constexpr qint64 longestWait = 60 * 60;
} // namespace

qint64 PasswordAttempts::waitAfter(int wrong)
{
    if (wrong < freeTries)
        return 0;
    // 5 s doubled per wrong code beyond the third; the shift stops before it overflows.
    const int doublings = std::min(wrong - freeTries, 20);
    return std::min(firstWait << doublings, longestWait);
}

qint64 PasswordAttempts::secondsToWait() const
{
    if (!m_nextTry.isValid())
        return 0;
    const qint64 ms = Clock::currentDateTime().msecsTo(m_nextTry);
    // Rounds up, so 1 ms left reads as 1 second and never as 0 while a wait runs.
    return ms > 0 ? (ms + 999) / 1000 : 0;
}

PasswordAttempts::Outcome PasswordAttempts::tryCode(AccessCode& code, const QString& userId,
                                                    const QString& password)
{
    if (secondsToWait() > 0)
        return Outcome::TooSoon;
    if (code.check(userId, password, Clock::currentDateTime().date())) {
        recordRight();
        return Outcome::Right;
    }
    recordWrong(userId);
    return Outcome::Wrong;
}

void PasswordAttempts::recordWrong(const QString& userId)
{
    ++m_wrong;
    const qint64 wait = waitAfter(m_wrong);
    m_nextTry = wait > 0 ? Clock::currentDateTime().addSecs(wait) : QDateTime();
    try {
        m_log.add(QStringLiteral("Wrong password in Password Entry for user ID %1 (%2 wrong since start)")
                      .arg(userId)
                      .arg(m_wrong));
    } catch (const std::exception&) {
        // The count and the wait hold even when the log cannot be written.
    }
}

void PasswordAttempts::recordRight()
{
    m_wrong = 0;
    m_nextTry = QDateTime();
}

} // namespace dv
