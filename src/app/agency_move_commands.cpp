/*
 * Moves an agency between a data folder's database file and the server database named in the site
 * settings, from the command line. namedServer resolves the server first, so a missing name throws
 * before anything is opened. For each copy, runCopy claims the target or source folder against
 * other copies of the program. It then hands that folder's database file path to a copy lambda,
 * prints the copy's summary and turns its balance into the exit code. Setup only makes the schema
 * on the server.
 */
#include "app/agency_move_commands.h"

#include "app/console_output.h"
#include "app/console_prompter.h"
#include "core/app_environment.h"
#include "core/errors.h"
#include "core/single_instance.h"
#include "database/agency_database.h"
#include "database/data_module.h"
#include "database/database_settings.h"
#include "repair/agency_copy.h"

#include <QDir>
#include <QFileInfo>

namespace dv {

namespace {

// The server database of the site settings; throws dv::Error when none is named.
ServerDatabase namedServer(const AppEnvironment& environment)
{
    const ServerDatabase server = agencyServerDatabase(environment);
    if (!server.isSet())
        throw Error(QStringLiteral("no server database is named in section \"%1\" of %2 (Host and Database).")
                        .arg(DatabaseSettingsStore::section(), environment.siteSettingsPath()));
    return server;
}

// Runs `copy` with the data folder `dir` held against the program, prints its summary
// and answers the exit code.
template <typename F> int runCopy(const AppEnvironment& dirEnvironment, F&& copy)
{
    SingleInstance instance(dirEnvironment.applicationDataDirectory());
    // An unusable folder, or one another copy of the program has open, ends the command with exit
    // code 1 before any database is opened.
    switch (instance.claim(false)) {
    case SingleInstance::Claim::FolderUnusable:
        printCommandError(instance.problem());
        return 1;
    case SingleInstance::Claim::OtherCopyRuns:
        printCommandError(
            QStringLiteral("the program is open on the data folder %1; close it before the agency moves.")
                .arg(dirEnvironment.applicationDataDirectory()));
        return 1;
    case SingleInstance::Claim::Claimed:
        break;
    }
    // Exit code is 0 only when the copy's books balance, so a finished but unbalanced copy still
    // fails.
    const AgencyCopy done = copy(dirEnvironment.dataFolder() + DataModule::databaseFileName());
    printLines(stdout, done.lines());
    return done.consistency.balanced() ? 0 : 1;
}

} // namespace

int setUpServerFromCommandLine(const AppEnvironment& environment)
{
    DbConnection db(namedServer(environment));
    createAgencySchema(db);
    printLines(stdout, {QStringLiteral("The agency's tables have been made in %1.").arg(db.path())});
    return 0;
}

int copyToServerFromCommandLine(const AppEnvironment& environment, const QString& programDirectory,
                                const QString& dir)
{
    // A missing source folder gives exit code 2, unlike the 1 of a refused or unbalanced copy.
    if (!QDir(dir).exists()) {
        printCommandError(QStringLiteral("there is no data folder %1.").arg(dir));
        return 2;
    }
    const ServerDatabase server = namedServer(environment);
    ConsolePrompter prompter;
    // A separate environment rooted at dir, so runCopy claims that folder and uses its database
    // file, not the program's own.
    const AppEnvironment from(programDirectory, QDir(dir).absolutePath(), prompter);
    return runCopy(from, [&](const QString& file) {
        // The source file must already exist; otherwise dv::Error names the missing path.
        if (!QFileInfo::exists(file))
            throw Error(QStringLiteral("there is no database at ") + file);
        DbConnection source(file, makeSqliteDialect());
        DbConnection target(server);
        return copyAgency(source, target);
    });
}

int copyToFileFromCommandLine(const AppEnvironment& environment, const QString& programDirectory,
                              const QString& dir)
{
    // Unlike the copy to the server, dir is not checked first, since its database file is the
    // target and may be missing.
    const ServerDatabase server = namedServer(environment);
    ConsolePrompter prompter;
    const AppEnvironment to(programDirectory, QDir(dir).absolutePath(), prompter);
    return runCopy(to, [&](const QString& file) {
        DbConnection source(server);
        return copyAgencyToFile(source, file);
    });
}

} // namespace dv
