#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace dv {

class Prompter;
class LogFile;

// The one handler for every error that ends a command: the message in double
// quotes goes to the error log and into a three-line error box that gives the
// support telephone number. The program keeps running. When the error log itself
// cannot be written, the box is still shown.
class ErrorHandler
{
public:
    ErrorHandler(const LogFile& errorLog, Prompter& prompter, std::function<QString()> supportPhone)
        : m_log(errorLog), m_prompter(prompter), m_supportPhone(std::move(supportPhone))
    {
    }

    void report(const QString& message);
    // Runs a command, reporting a dv::Error or any std::exception it throws.
    // Returns false when the command failed.
    bool run(const std::function<void()>& command);

    static QString quoted(const QString& message) { return QStringLiteral("\"%1\"").arg(message); }
    static QString boxText(const QString& message, const QString& supportPhone);

private:
    const LogFile& m_log;
    Prompter& m_prompter;
    std::function<QString()> m_supportPhone;
};

// Runs a command; the message of the dv::Error or std::exception it threw, or nothing.
std::optional<QString> failureOf(const std::function<void()>& command);

// Where failures of the clerk's commands go: the application sets its error handler at
// start and clears it at the end; without one, a failure is written to the console.
void setCommandErrorHandler(ErrorHandler* handler);
void reportCommandFailure(const QString& message);

// Runs a command the clerk started (a button, a menu entry, a screen opening) and reports
// its failure at once. Qt's event delivery is not exception-safe: an exception unwinding
// through it frees nothing on the way, so every handler Qt calls runs its work through here.
void reportFailures(const std::function<void()>& command);

// The same for a command with an answer: its answer, or `onFailure` when it failed.
template <typename Command, typename Answer> Answer reportFailures(Command&& command, Answer onFailure)
{
    Answer answer = onFailure;
    reportFailures([&] { answer = command(); });
    return answer;
}

} // namespace dv
