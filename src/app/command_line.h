#pragma once

#include <QString>
#include <QStringList>

namespace dv {

// What the command line asks for.
struct CommandLine
{
    enum class Action {
        Run,
        PrintAccessCode,
        SetSiteSecret,
        SetSupervisorId,
        MakePracticeAgency,
        CheckDatabase,
        SetUpDatabase,
        CopyToFile,
        Backup,
        Restore,
        PrintVersion,
        Help,
        Invalid
    };

    Action action = Action::Run;
    QString dataDir;      // --data-dir
    QString monthDay;     // the MMDD after --access-code; empty for today
    QString supervisorId; // the value of --set-supervisor-id
    QString practiceDir;  // the value of --practice-agency
    QString archive;      // the value of --backup or --restore
    QString copyDir;      // the value of --copy-from or --copy-to-file
    bool repair = false;  // --repair with --check-database
    QString error;        // why the command line is invalid
    QString helpText;

    static CommandLine parse(const QStringList& arguments);
};

// Runs an administrator's action (everything but Action::Run) without a window.
// Returns the process exit code. `in` is read for the new site secret and for the
// supervisor code of a restore.
int runAdministratorAction(const CommandLine& commandLine, const QString& programDirectory, FILE* in = stdin);

} // namespace dv
