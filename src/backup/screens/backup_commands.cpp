/*
 * Starts backups and restores from the menu and the timer. Each picks an archive path.
 * runWithProgress then opens the progress window, builds the job setting, and runs backupTo or
 * restoreFrom under a wait cursor. A restore hands over a DatabaseHold bound to the data module's
 * connection, so the live database can be closed for the swap. The MainWindow wrappers handle
 * sign-out and the backup-running mark around the work.
 */
#include "backup/screens/backup_commands.h"

#include "backup/backup_schedule.h"
#include "backup/restore_job.h"
#include "backup/screens/progress_status_window.h"
#include "core/activity_logs.h"
#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/clock.h"
#include "core/config_keys.h"
#include "database/data_module.h"
#include "shell/main_window.h"
#include "shell/wait_cursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace dv {

namespace {
using Job = ProgressStatusWindow::Job;

// Runs a backup or a restore with its progress window open; returns the status.
int runWithProgress(AppContext& ctx, Job job, const QString& archivePath, bool interactive, QWidget* parent)
{
    ProgressStatusWindow window(job, archivePath, *ctx.prompter, parent);
    window.show();
    // Lets the window paint before the job blocks the event loop; user input stays queued for this
    // call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const BackupJobSetting setting{*ctx.environment, *ctx.activityLog, *ctx.prompter, &window, interactive};
    int status = 0;
    {
        WaitCursor wait;
        if (job == Job::Backup) {
            status = backupTo(setting, archivePath);
        } else {
            DatabaseHold hold;
            if (ctx.dataModule) {
                DbConnection& db = ctx.dataModule->connection();
                // With no data module the hold stays empty and the restore skips both steps. The
                // lambdas hold the connection by reference and run only inside restoreFrom.
                hold = {[&db] { db.release(); }, [&db] { db.reopen(); }};
            }
            status = restoreFrom(setting, archivePath, hold);
        }
    }
    window.hide();
    // Lets the hide take effect before control returns to the caller.
    QCoreApplication::processEvents();
    return status;
}
} // namespace

ArchiveChooser archiveDialog(const AppContext& ctx, QWidget* parent, bool forBackup)
{
    // ctx is captured by reference, so the context must outlive the returned chooser.
    return [&ctx, parent, forBackup] {
        const QString folder = ctx.environment->archiveFolder();
        // The folder is created so the dialog can always open in it.
        QDir().mkpath(folder);
        QFileDialog dialog(parent, QString(), folder, QStringLiteral("Zip Files (*.zip)"));
        dialog.setDefaultSuffix(QStringLiteral("zip"));
        dialog.setAcceptMode(forBackup ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Save mode accepts a new file name for a backup; open mode requires an existing archive
        // for a restore.
        dialog.setFileMode(forBackup ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // An existing archive is updated, never replaced: nothing to confirm.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
}

void backUpFromMenu(AppContext& ctx, MainWindow& main, const ArchiveChooser& chooseArchive)
{
    // The clerk is signed out before the dialog, and comes back even when it is cancelled.
    main.runWithClerkAway([&] {
        main.runBackup([&] {
            const QString path = chooseArchive();
            if (!path.isEmpty())
                runWithProgress(ctx, Job::Backup, path, true, &main);
        });
    });
}

void restoreFromMenu(AppContext& ctx, MainWindow& main, const ArchiveChooser& chooseArchive)
{
    const QString workingFolder = QDir::currentPath();
    const auto run = [&] {
        if (!main.askSupervisorPassword())
            return;
        const QString path = chooseArchive();
        // The supervisor password comes first, then the archive, then sign-out. A refusal or
        // cancel at any step ends the run before anything is restored.
        if (path.isEmpty() || !main.signOut())
            return;
        QCoreApplication::processEvents();
        runWithProgress(ctx, Job::Restore, path, true, &main);
        // The clerk is signed back in whatever the restore's status.
        main.signIn();
    };
    // Under the backup-running mark, so that the clock starts no timed backup while
    // the clerk picks the archive or the files are swapped.
    main.runBackup(run);
    // The working folder taken before the run is set again afterwards, whatever the run did to it.
    QDir::setCurrent(workingFolder);
}

bool backUpAutomatically(AppContext& ctx, MainWindow& main)
{
    const QString folder = config_keys::backupFolder(*ctx.config, ctx.environment->archiveFolder());
    QDir().mkpath(folder);
    const QString path =
        automaticArchivePath(folder, config_keys::backupFilePrefix(*ctx.config), Clock::currentDateTime());
    runWithProgress(ctx, Job::Backup, path, false, &main);
    return true;
}

} // namespace dv
