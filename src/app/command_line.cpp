/*
 * Parses the administrator's options into a CommandLine and runs the chosen one without a window.
 * parse registers every option on a QCommandLineParser, picks one action by a fixed order of
 * precedence, copies the option values and turns misplaced --repair, --copy-from or positional
 * arguments into Invalid. runAdministratorAction catches every failure around runAction. runAction
 * handles help, invalid input, version and the practice agency first, then builds the environment,
 * site settings and access code that the remaining actions share and dispatches to them. Exit
 * codes are 0 on success, 1 on a failed check or a thrown error, and 2 when the command line or
 * its input is refused before any work.
 */
#include "app/command_line.h"

#include "app/agency_move_commands.h"
#include "app/archive_commands.h"
#include "app/console_input.h"
#include "app/console_output.h"
#include "app/console_prompter.h"
#include "app/practice_agency.h"
#include "core/access_code.h"
#include "core/app_environment.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/log_file.h"
#include "core/product_texts.h"
#include "core/site_settings.h"
#include "core/string_resources.h"
#include "database/agency_database.h"
#include "database/data_module.h"
#include "database/db_connection.h"
#include "repair/books_repair.h"
#include "repair/consistency_check.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace dv {

namespace {

// "MMDD" as a date of a leap year, so that 0229 is a day too.
QDate monthDayDate(const QString& monthDay)
{
    // An empty MMDD means today, taken from Clock rather than from the system time.
    if (monthDay.isEmpty())
        return Clock::currentDateTime().date();
    // Any length other than four gives a null QDate, which printAccessCode reports as a format
    // error.
    if (monthDay.size() != 4)
        return {};
    // For example, "0314" gives 2000-03-14 and "0229" is valid because 2000 is a leap year;
    // "1332", "0230" or non-digits (toInt gives 0) give an invalid date.
    return QDate(2000, monthDay.left(2).toInt(), monthDay.mid(2).toInt());
}

int printAccessCode(AccessCode& code, const QString& monthDay)
{
    const QDate date = monthDayDate(monthDay);
    if (!date.isValid()) {
        printCommandError(QStringLiteral("the day must be given as MMDD, for example 0314."));
        return 2;
    }
    // Only month and day are printed, because the year 2000 in the date carries no meaning here.
    const QString day = date.toString(QStringLiteral("MM-dd"));
    printLine(stdout, QStringLiteral("Access code for %1: %2").arg(day).arg(code.dayCode(date)));
    // The supervisor's line is printed only when a supervisor ID is set.
    const QString supervisor = code.supervisorId();
    if (!supervisor.isEmpty())
        printLine(stdout, QStringLiteral("Access code of supervisor %1 for %2: %3")
                              .arg(supervisor, day)
                              .arg(code.supervisorCode(date)));
    return 0;
}

int setSiteSecret(AccessCode& code, FILE* in)
{
    // The secret is read without echo when the input is a terminal; nullopt means the input ended
    // before a line.
    const std::optional<QString> line = readSecretLine(in, "New site secret: ");
    if (!line) {
        printCommandError(QStringLiteral("no secret on standard input."));
        return 2;
    }
    const QString& secret = *line;
    // A non-empty problem text refuses the secret with exit 2 before anything is stored.
    if (const QString problem = AccessCode::secretProblem(secret); !problem.isEmpty()) {
        printCommandError(problem);
        return 2;
    }
    code.setSecret(secret);
    printLine(stdout, QStringLiteral("The site secret has been set."));
    return 0;
}

int makePracticeAgencyIn(const QString& folder, const QString& programDirectory)
{
    // The same check runs again inside makePracticeAgency, where it throws; checking here first
    // separates a refused folder (exit 2) from a failed making (exit 1).
    const QString refusal = practiceFolderRefusal(folder);
    if (!refusal.isEmpty()) {
        printCommandError(refusal);
        return 2;
    }
    try {
        makePracticeAgency(folder, programDirectory);
    } catch (const Error& e) {
        printCommandError(e.message());
        return 1;
    }
    printLine(stdout, QStringLiteral("A practice agency has been made in %1.\n"
                                     "Start it with: dvapc --data-dir %1\n"
                                     "and sign in with any user ID.")
                          .arg(folder));
    return 0;
}

// Sets right what the books check finds and can mend; prints each change and what is left.
int repairBooksFromCommandLine(DbConnection& db, const AppEnvironment& environment)
{
    try {
        // The repair runs with today's date, an empty second value and a BooksRepair log opened in
        // the logs folder; the exit code follows what is still unbalanced afterwards, not how many
        // changes were made.
        const BooksRepairOutcome outcome = repairBooks(db, {Clock::currentDateTime().date(), QString()},
                                                       *openBooksRepairLog(environment.logsFolder()));
        for (const QString& line : outcome.lines())
            printLine(stdout, line);
        return outcome.remaining.balanced() ? 0 : 1;
    } catch (const Error& e) {
        printCommandError(QStringLiteral("the repair changed nothing: ") + e.message());
        return 1;
    }
}

// Checks that the books balance, and with `repair` sets right what can be mended, logging
// each change; exit 0 when every check holds (after the repair), 1 when one does not.
int checkDatabase(const AppEnvironment& environment, bool repair)
{
    const QString path = environment.dataFolder() + DataModule::databaseFileName();
    // When a server database is configured, the local file is not required; otherwise a missing
    // file is refused with exit 2 before any connection is opened.
    if (!agencyServerDatabase(environment).isSet() && !QFileInfo::exists(path)) {
        printCommandError(QStringLiteral("there is no database at ") + path);
        return 2;
    }
    const std::unique_ptr<DbConnection> db = openAgencyDatabase(environment);
    // With repair, the plain consistency report is skipped, because the repair prints what
    // remains.
    if (repair)
        return repairBooksFromCommandLine(*db, environment);
    const ConsistencyReport report = checkConsistency(*db);
    for (const QString& line : report.lines())
        printLine(stdout, line);
    return report.balanced() ? 0 : 1;
}

// The product's name and version from the product texts; exit 1 when they cannot be read.
int printVersion(const QString& programDirectory)
{
    ConsolePrompter prompter;
    // StringResources is given a console prompter because no window exists; a failed load returns
    // exit 1 without printing anything here.
    StringResources strings(prompter);
    if (!strings.load(programDirectory))
        return 1;
    const ProductTexts product(strings);
    printLine(stdout, product.productName() + QLatin1Char(' ') + product.versionText());
    return 0;
}

} // namespace

// Each call builds a fresh parser, so the options exist only for this parse; the help text comes
// from the same parser that is used to parse.
CommandLine CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("DV Tagdesk, the agency's stock desk."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("The agency's data folder."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption accessCode(
        QStringLiteral("access-code"),
        QStringLiteral("Prints the day's access code (today, or MMDD) and exits."));
    const QCommandLineOption setSecret(
        QStringLiteral("set-site-secret"),
        QStringLiteral("Reads a new site secret from standard input and exits."));
    const QCommandLineOption setSupervisor(
        QStringLiteral("set-supervisor-id"),
        QStringLiteral("Sets the supervisor user ID (empty: none) and exits."), QStringLiteral("ID"));
    const QCommandLineOption practiceAgency(
        QStringLiteral("practice-agency"),
        QStringLiteral(
            "Makes a practice agency with realistic data in DIR (a new or empty folder) and exits; "
            "start it with --data-dir DIR and sign in with any user ID."),
        QStringLiteral("DIR"));
    const QCommandLineOption checkDatabase(
        QStringLiteral("check-database"),
        QStringLiteral("Checks that the books of the database balance, prints what it found and exits "
                       "(0 when every check holds). With --repair, also sets right what can be mended."));
    const QCommandLineOption repair(
        QStringLiteral("repair"),
        QStringLiteral("With --check-database: takes Available items out of their dealer groups, recounts "
                       "groups and series and removes history of items that no longer exist, in one "
                       "transaction; prints and logs (LOGS/BooksRepair.log) each change and what is left "
                       "to the supervisor, and exits (0 when the books balance afterwards)."));
    const QCommandLineOption backup(
        QStringLiteral("backup"),
        QStringLiteral("Backs the agency up into ARCHIVE (updated when it exists) and exits (0 on success)."),
        QStringLiteral("ARCHIVE"));
    const QCommandLineOption restore(
        QStringLiteral("restore"),
        QStringLiteral("Puts the agency back from ARCHIVE after reading the day's supervisor code from "
                       "standard input, and exits (0 on success). Refused while the program is open on "
                       "the same data folder."),
        QStringLiteral("ARCHIVE"));
    const QCommandLineOption databaseSetup(
        QStringLiteral("database-setup"),
        QStringLiteral("Makes the agency's tables in the empty server database named in the site settings "
                       "(section \"Database\") and exits (0 on success). Refused when it holds any table. "
                       "With --copy-from, copies the agency of another data folder there instead."));
    const QCommandLineOption copyFrom(
        QStringLiteral("copy-from"),
        QStringLiteral(
            "With --database-setup: copies the agency of the data folder DIR (its database file) to "
            "the server database, checks it and exits (0 when the copy is complete and its books "
            "balance). Refused when the server already holds an agency."),
        QStringLiteral("DIR"));
    const QCommandLineOption copyToFile(
        QStringLiteral("copy-to-file"),
        QStringLiteral(
            "Copies the agency of the server database named in the site settings into the database "
            "file of the data folder DIR, checks it and exits (0 when the copy is complete and its "
            "books balance). Refused when that file already holds an agency."),
        QStringLiteral("DIR"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Prints the program's name and version and exits."));
    // The order of this list is the order of the options in the help text.
    parser.addOptions({help, version, dataDir, accessCode, setSecret, setSupervisor, practiceAgency,
                       checkDatabase, repair, databaseSetup, copyFrom, copyToFile, backup, restore});
    parser.addPositionalArgument(QStringLiteral("MMDD"), QStringLiteral("The day for --access-code."),
                                 QStringLiteral("[MMDD]"));

    CommandLine result;
    // The help text is taken before parsing, so an Invalid result still carries it for runAction
    // to print on stderr.
    result.helpText = parser.helpText();
    // Unknown options and options missing their value end here as Invalid, with the parser's own
    // message.
    if (!parser.parse(arguments)) {
        result.action = Action::Invalid;
        result.error = parser.errorText();
        return result;
    }
    result.dataDir = parser.value(dataDir);
    const QStringList positional = parser.positionalArguments();
    // The first option set in this chain wins. For example, "--backup A --restore B" gives Backup
    // and "--access-code --version" gives PrintVersion. With none set, the action stays Run.
    if (parser.isSet(help))
        result.action = Action::Help;
    else if (parser.isSet(version))
        result.action = Action::PrintVersion;
    else if (parser.isSet(accessCode))
        result.action = Action::PrintAccessCode;
    else if (parser.isSet(setSecret))
        result.action = Action::SetSiteSecret;
    else if (parser.isSet(setSupervisor))
        result.action = Action::SetSupervisorId;
    else if (parser.isSet(practiceAgency))
        result.action = Action::MakePracticeAgency;
    else if (parser.isSet(checkDatabase))
        result.action = Action::CheckDatabase;
    else if (parser.isSet(databaseSetup))
        result.action = Action::SetUpDatabase;
    else if (parser.isSet(copyToFile))
        result.action = Action::CopyToFile;
    else if (parser.isSet(backup))
        result.action = Action::Backup;
    else if (parser.isSet(restore))
        result.action = Action::Restore;
    // With both options set, the action is Backup and the archive is the value of --backup; when
    // neither is set, the value is empty.
    result.archive = parser.value(parser.isSet(backup) ? backup : restore);
    result.supervisorId = parser.value(setSupervisor);
    result.practiceDir = parser.value(practiceAgency);
    // The value of --copy-to-file is used only when that is the action. For example,
    // "--database-setup --copy-to-file D" gives SetUpDatabase with the empty value of --copy-from,
    // so D is ignored.
    result.copyDir = parser.value(result.action == Action::CopyToFile ? copyToFile : copyFrom);
    result.repair = parser.isSet(repair);
    // Any action other than CheckDatabase rejects --repair, including Help: "--help --repair" ends
    // as Invalid.
    if (result.repair && result.action != Action::CheckDatabase) {
        result.action = Action::Invalid;
        result.error = QStringLiteral("--repair goes with --check-database.");
        return result;
    }
    if (parser.isSet(copyFrom) && result.action != Action::SetUpDatabase) {
        result.action = Action::Invalid;
        result.error = QStringLiteral("--copy-from goes with --database-setup.");
        return result;
    }
    // Only --access-code takes a positional argument, and at most one. For example, "--access-code
    // 0314 0315" and a bare "0314" are both Invalid with "Unexpected argument: 0314".
    if (result.action == Action::PrintAccessCode && positional.size() <= 1) {
        result.monthDay = positional.value(0);
    } else if (!positional.isEmpty()) {
        result.action = Action::Invalid;
        result.error = QStringLiteral("Unexpected argument: ") + positional.first();
    }
    return result;
}

namespace {

// Help and Invalid print and return before anything touches the data folder; Invalid writes both
// the error and the help to stderr with exit 2.
int runAction(const CommandLine& commandLine, const QString& programDirectory, FILE* in)
{
    if (commandLine.action == CommandLine::Action::Help) {
        printLine(stdout, commandLine.helpText);
        return 0;
    }
    if (commandLine.action == CommandLine::Action::Invalid) {
        printCommandError(commandLine.error);
        printLine(stderr, commandLine.helpText);
        return 2;
    }
    // Before the environment below, which would make the folders of the agency's own data.
    if (commandLine.action == CommandLine::Action::PrintVersion)
        return printVersion(programDirectory);
    // The practice agency builds its own environment on the new folder, so it must not get one
    // here on the chosen data folder.
    if (commandLine.action == CommandLine::Action::MakePracticeAgency)
        return makePracticeAgencyIn(commandLine.practiceDir, programDirectory);
    ConsolePrompter prompter;
    // An empty --data-dir is passed on as it stands, and chooseDataDirectory decides which folder
    // that means.
    const AppEnvironment environment(programDirectory,
                                     AppEnvironment::chooseDataDirectory(commandLine.dataDir), prompter);
    SiteSettings site(environment.siteSettingsPath());
    // One AccessCode over the site settings serves printing, setting the secret and supervisor,
    // and checking the supervisor code of a restore.
    AccessCode code(site);
    switch (commandLine.action) {
    case CommandLine::Action::PrintAccessCode:
        return printAccessCode(code, commandLine.monthDay);
    case CommandLine::Action::SetSiteSecret:
        return setSiteSecret(code, in);
    case CommandLine::Action::SetSupervisorId:
        // An empty ID is stored as it stands; the help text describes this as no supervisor.
        code.setSupervisorId(commandLine.supervisorId);
        printLine(stdout, QStringLiteral("The supervisor user ID has been set."));
        return 0;
    case CommandLine::Action::CheckDatabase:
        return checkDatabase(environment, commandLine.repair);
    case CommandLine::Action::SetUpDatabase:
        // A non-empty copyDir here can only come from --copy-from, per the selection in parse.
        if (!commandLine.copyDir.isEmpty())
            return copyToServerFromCommandLine(environment, programDirectory, commandLine.copyDir);
        return setUpServerFromCommandLine(environment);
    case CommandLine::Action::CopyToFile:
        return copyToFileFromCommandLine(environment, programDirectory, commandLine.copyDir);
    case CommandLine::Action::Backup:
        return backUpFromCommandLine(environment, commandLine.archive);
    case CommandLine::Action::Restore:
        return restoreFromCommandLine(environment, code, commandLine.archive, in);
    // Run, and any action not listed above, ends with exit 2.
    default:
        return 2;
    }
}

} // namespace

// Error is caught first for its own message, then any std::exception through what(), then anything
// else, so each failure leaves exactly one stderr line and exit 1.
int runAdministratorAction(const CommandLine& commandLine, const QString& programDirectory, FILE* in)
{
    // Whatever fails ends the command with one line and a non-zero exit, never with
    // an abort (whose core file would hold the secret).
    try {
        return runAction(commandLine, programDirectory, in);
    } catch (const Error& e) {
        printCommandError(e.message());
    } catch (const std::exception& e) {
        printCommandError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        printCommandError(QStringLiteral("the command failed for an unknown reason."));
    }
    return 1;
}

} // namespace dv
