#pragma once

#include <QString>
#include <cstdio>

namespace dv {

class AccessCode;
class AppEnvironment;

// `dvapc --backup ARCHIVE`: the backup a clerk starts from the menu, without a
// window: the same archive, checks and lines in the backup history log; the outcome
// is also written to the standard error stream. A program open on the same data
// folder does not stop it (the database is saved as a snapshot). Exit code 0 only
// when the backup succeeded.
int backUpFromCommandLine(const AppEnvironment& environment, const QString& archivePath);

// `dvapc --restore ARCHIVE`: reads the day's supervisor code from `in`, one try per
// line, with the waits and the error-log lines of the password dialog; then the
// restore as from the menu. Refused while the program is open on the same data
// folder. Exit code 0 only when the restore succeeded.
int restoreFromCommandLine(const AppEnvironment& environment, AccessCode& code, const QString& archivePath,
                           FILE* in);

} // namespace dv
