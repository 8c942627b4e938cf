/*
 * Runs backups and restores from the command line. Both first claim the data folder against other
 * copies of the program. A backup goes ahead even when another copy has the folder open. A restore
 * is refused then, and it also needs a right supervisor code read from the given input stream. A
 * restore that was cut short is finished only while this process holds the folder, and always
 * before the new job starts. runJob supplies the console prompter and activity logs and turns the
 * job's status into exit code 0 or 1.
 */
#include "app/archive_commands.h"

#include "app/console_input.h"
#include "app/console_output.h"
#include "app/console_prompter.h"
#include "backup/backup_status.h"
#include "backup/restore_job.h"
#include "core/access_code.h"
#include "core/activity_logs.h"
#include "core/app_environment.h"
#include "core/log_file.h"
#include "core/password_attempts.h"
#include "core/single_instance.h"

#include <QFileInfo>
#include <QThread>

namespace dv {

namespace {

// Runs a backup or a restore with the history log and the console for messages.
int runJob(const AppEnvironment& environment, const QString& archivePath, bool backup)
{
    ConsolePrompter prompter;
    ActivityLogs logs(environment.logsFolder(), prompter);
    const BackupJobSetting setting{environment, logs, prompter, nullptr, true};
    // Made absolute here, so a relative argument resolves against the current directory before the
    // job runs.
    const QString path = QFileInfo(archivePath).absoluteFilePath();
    const int status = backup ? backupTo(setting, path) : restoreFrom(setting, path);
    // Any status backup_status::succeeded accepts gives 0; every other status gives 1.
    return backup_status::succeeded(status) ? 0 : 1;
}

// Finishes a restore cut short, when this process alone works on the folder.
void finishRestoreCutShort(const AppEnvironment& environment)
{
    // An empty answer means nothing to report; any other text is printed as an error, and the
    // command goes on.
    if (const QString done = finishPendingRestore(environment); !done.isEmpty())
        printCommandError(done);
}

// Reads codes from `in` until one is right; false when the input ends first.
bool supervisorCodeGiven(const AppEnvironment& environment, AccessCode& code, FILE* in)
{
    LogFile errorLog(environment.programDirectory());
    errorLog.setFileName(ActivityLogs::errorLogName());
    errorLog.setFolder(environment.logsFolder());
    PasswordAttempts attempts(errorLog);
    const QString supervisor = code.supervisorId();
    // Each line read is one attempt; when readSecretLine yields no line, the input has ended and
    // the loop stops.
    while (const std::optional<QString> line = readSecretLine(in, "Supervisor code: ")) {
        // When earlier wrong codes call for a pause, the whole wait is slept before this code is
        // tried.
        if (const qint64 wait = attempts.secondsToWait(); wait > 0) {
            printCommandError(QStringLiteral("too many wrong codes; waiting %1 seconds.").arg(wait));
            QThread::sleep(static_cast<unsigned long>(wait));
        }
        switch (attempts.tryCode(code, supervisor, *line)) {
        case PasswordAttempts::Outcome::Right:
            return true;
        case PasswordAttempts::Outcome::Wrong:
            printCommandError(QStringLiteral("wrong supervisor code."));
            break;
        // A code given too soon prints nothing, and the next line is read.
        case PasswordAttempts::Outcome::TooSoon:
            break;
        }
    }
    printCommandError(QStringLiteral("no right supervisor code on standard input; nothing was restored."));
    return false;
}

} // namespace

int backUpFromCommandLine(const AppEnvironment& environment, const QString& archivePath)
{
    SingleInstance instance(environment.applicationDataDirectory());
    switch (instance.claim(false)) {
    case SingleInstance::Claim::FolderUnusable:
        printCommandError(instance.problem());
        return 1;
    // Only when this process holds the folder is a cut-short restore finished; when another copy
    // runs, the backup proceeds without touching it.
    case SingleInstance::Claim::Claimed:
        finishRestoreCutShort(environment);
        break;
    case SingleInstance::Claim::OtherCopyRuns:
        break;
    }
    return runJob(environment, archivePath, true);
}

int restoreFromCommandLine(const AppEnvironment& environment, AccessCode& code, const QString& archivePath,
                           FILE* in)
{
    SingleInstance instance(environment.applicationDataDirectory());
    switch (instance.claim(false)) {
    case SingleInstance::Claim::FolderUnusable:
        printCommandError(instance.problem());
        return 1;
    case SingleInstance::Claim::OtherCopyRuns:
        printCommandError(
            QStringLiteral("the program is open on the data folder %1; close it before a restore.")
                .arg(environment.applicationDataDirectory()));
        return 1;
    case SingleInstance::Claim::Claimed:
        break;
    }
    // The code is asked only after the folder is claimed, so a refused restore never prompts.
    if (!supervisorCodeGiven(environment, code, in))
        return 1;
    finishRestoreCutShort(environment);
    return runJob(environment, archivePath, false);
}

} // namespace dv
