/*
 * Prints lines to a stream, and errors to stderr prefixed with "dvapc: ".
 */
#include "app/console_output.h"

namespace dv {

void printLine(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", qPrintable(text));
}

void printLines(FILE* stream, const QStringList& lines)
{
    for (const QString& line : lines)
        printLine(stream, line);
}

void printCommandError(QString message)
{
    // Line breaks become spaces, so a multi-line message still prints as a single line.
    message.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    printLine(stderr, QStringLiteral("dvapc: ") + message);
}

} // namespace dv
