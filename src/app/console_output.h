#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

namespace dv {

// What the administrator's command-line options print: lines as they stand, and errors as
// one line each behind "dvapc: " on the standard error stream.
void printLine(FILE* stream, const QString& text);
void printLines(FILE* stream, const QStringList& lines);
void printCommandError(QString message);

} // namespace dv
