#pragma once

#include <QString>

namespace dv {

class AppEnvironment;

// `dvapc --database-setup`: makes the agency's tables in the empty server database named
// in the site settings of `environment`. Throws dv::Error when none is named or it holds
// any table. Exit code 0.
int setUpServerFromCommandLine(const AppEnvironment& environment);

// `dvapc --database-setup --copy-from DIR`: copies the agency of the data folder DIR (its
// database file) to the server database named in the site settings of `environment`;
// refused when the server already holds an agency or the program is open on DIR. Prints
// the summary; exit code 0 when the copy is complete and its books balance.
int copyToServerFromCommandLine(const AppEnvironment& environment, const QString& programDirectory,
                                const QString& dir);

// `dvapc --copy-to-file DIR`: copies the agency of the server database named in the site
// settings of `environment` into the database file of the data folder DIR; refused when
// that file already holds an agency (a row in any table; a missing or empty file, or
// one with empty tables only, is replaced) or the program is open on DIR. Prints the
// summary; exit code 0 when the copy is complete and its books balance.
int copyToFileFromCommandLine(const AppEnvironment& environment, const QString& programDirectory,
                              const QString& dir);

} // namespace dv
