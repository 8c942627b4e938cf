#pragma once

#include "core/error_handler.h"
#include "core/log_file.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

namespace dv::test {

// An error handler as the program has one: it logs to Error.log in a folder of its own
// and shows its boxes on a scripted prompter; the support number is 555-0100.
struct LoggingErrorHandler
{
    LoggingErrorHandler();

    // The text of the box a failure with `message` shows.
    static QString box(const QString& message);
    // The lines of the error log.
    QList<QByteArray> logLines() const;

    TempHome home;
    ScriptedPrompter prompter;
    LogFile log;
    ErrorHandler handler;
};

} // namespace dv::test
