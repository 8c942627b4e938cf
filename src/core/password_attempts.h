#pragma once

#include <QDateTime>
#include <QString>

namespace dv {

class AccessCode;
class LogFile;

// The wrong access codes typed into "Password Entry" while the program runs. The
// first three wrong codes cost nothing; after that each try must wait, twice as long
// as the one before (5 s after the third, 10 s after the fourth, ... at most an
// hour), so that a four-digit code cannot be tried through. A right code clears the
// count. Every wrong code is written to the error log with the user ID and the time,
// never with the code typed. Times come from the Clock.
class PasswordAttempts
{
public:
    explicit PasswordAttempts(const LogFile& log) : m_log(log) {}

    enum class Outcome { Right, Wrong, TooSoon };
    // One try of `password` for `userId` against today's code (the Clock's day):
    // refused unchecked while a wait runs; otherwise counted as right or wrong.
    Outcome tryCode(AccessCode& code, const QString& userId, const QString& password);

    // Seconds the clerk must still wait before the next try; 0 when it may be made now.
    qint64 secondsToWait() const;
    void recordWrong(const QString& userId);
    void recordRight();
    int wrongCount() const { return m_wrong; }

    static constexpr int freeTries = 3;
    // The wait after `wrong` wrong codes in a row.
    static qint64 waitAfter(int wrong);

private:
    const LogFile& m_log;
    int m_wrong = 0;
    QDateTime m_nextTry;
};

} // namespace dv
