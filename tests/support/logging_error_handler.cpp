/*
 * Gives the tests an error handler whose log sits in a temporary home folder and whose boxes go to
 * a scripted prompter, so expected box texts and logged lines can be checked.
 */
#include "support/logging_error_handler.h"

#include <QFile>

namespace dv::test {

namespace {
const QString supportPhone = QStringLiteral("555-0100");
}

LoggingErrorHandler::LoggingErrorHandler()
    : log(home.path()), handler(log, prompter, [] { return supportPhone; })
{
    log.setFileName(QStringLiteral("Error.log"));
    log.setFolder(home.path());
}

QString LoggingErrorHandler::box(const QString& message)
{
    return ErrorHandler::boxText(message, supportPhone);
}

QList<QByteArray> LoggingErrorHandler::logLines() const
{
    QFile file(log.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Trimming first drops the final newline, so the split leaves no empty last line.
    return file.readAll().trimmed().split('\n');
}

} // namespace dv::test
