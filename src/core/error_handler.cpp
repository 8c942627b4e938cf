#include "core/error_handler.h"

#include "core/errors.h"
#include "core/log_file.h"
#include "core/prompter.h"

namespace dv {

QString ErrorHandler::boxText(const QString& message, const QString& supportPhone)
{
    return quoted(message) + QStringLiteral("\rError has occurred. If this continues, please") +
           QStringLiteral("\rcontact ZEB customer service at ") + supportPhone;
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
    try {
        command();
        return true;
    } catch (const Error& e) {
        report(e.message());
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace dv
