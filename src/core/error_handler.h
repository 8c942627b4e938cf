#pragma once

#include <QString>
#include <functional>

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

} // namespace dv
