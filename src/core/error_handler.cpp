/*
 * Routes command failures to the clerk. failureOf turns a thrown dv::Error or std::exception into
 * its message, and ErrorHandler::report logs it quoted and shows the support box. A file-wide
 * pointer set at start decides whether reportCommandFailure reaches a handler or only the console.
 */
#include "core/error_handler.h"

#include "core/errors.h"
#include "core/log_file.h"
#include "core/prompter.h"

namespace dv {

QString ErrorHandler::boxText(const QString& message, const QString& supportPhone)
{
    // The \r separators split the box into its three lines: the quoted message, the error notice,
    // and the contact line ending in the number.
    return quoted(message) + QStringLiteral("\rError has occurred. If this continues, please") +
           QStringLiteral("\rcontact ZEB customer service at ") + supportPhone;
}

std::optional<QString> failureOf(const std::function<void()>& command)
{
    try {
        command();
        return std::nullopt;
    } catch (const Error& e) {
        // Caught before std::exception so the message keeps its QString form instead of going
        // through the bytes of what().
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

void ErrorHandler::report(const QString& message)
{
    try {
        m_log.add(quoted(message));
    } catch (const std::exception&) {
        // The clerk still gets the message below; there is nowhere else to log to.
    }
    m_prompter.error(boxText(message, m_supportPhone()));
}

bool ErrorHandler::run(const std::function<void()>& command)
{
    const std::optional<QString> failure = failureOf(command);
    if (failure)
        report(*failure);
    return !failure;
}

namespace {
ErrorHandler* commandErrorHandler = nullptr;
} // namespace

void setCommandErrorHandler(ErrorHandler* handler)
{
    commandErrorHandler = handler;
}

void reportCommandFailure(const QString& message)
{
    if (commandErrorHandler)
        commandErrorHandler->report(message);
    else
        qCritical("dvapc: %s", qPrintable(message));
}

void reportFailures(const std::function<void()>& command)
{
    if (const std::optional<QString> failure = failureOf(command))
        reportCommandFailure(*failure);
}

} // namespace dv
