/*
 * Runs the "View Logs" commands. viewLog opens a log file in LogViewerWindow and deletes the file
 * only when the window returns ClearAsked. viewBackupArchives lists the archive folder in
 * BackupReportSelection and opens the chosen archive in ArchiveListingWindow.
 */
#include "backup/screens/log_view_commands.h"

#include "backup/archive_listing.h"
#include "backup/screens/archive_listing_window.h"
#include "backup/screens/backup_report_selection.h"
#include "backup/screens/log_viewer_window.h"
#include "core/activity_logs.h"
#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/prompter.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dv {

void viewLog(AppContext& ctx, int number, QWidget* parent)
{
    const QString path = ctx.activityLog->fileName(number);
    // A missing name and a path that is not a regular file, such as a directory, get the same
    // notice, and no window opens.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ctx.prompter->information(QStringLiteral("No log information available"));
        return;
    }
    LogViewerWindow window(ActivityLogs::title(number), path, *ctx.prompter, parent);
    // Deletion waits until exec has returned, after the window's hide event has released the file.
    if (window.exec() != LogViewerWindow::ClearAsked)
        return;
    // A failed remove is reported only when the file still exists afterwards, so a file that is
    // already gone counts as cleared.
    if (!QFile::remove(path) && QFileInfo::exists(path))
        ctx.prompter->error(
            QStringLiteral("The log file %1 could not be deleted.").arg(QDir::toNativeSeparators(path)));
}

void viewBackupArchives(AppContext& ctx, QWidget* parent)
{
    const QString folder = ctx.environment->archiveFolder();
    // The folder is created when missing, so the dialog lists an empty folder rather than failing
    // on a missing one.
    QDir().mkpath(folder);
    const QList<ArchiveChoice> choices = archiveChoices(folder);
    BackupReportSelection selection(choices, *ctx.prompter, parent);
    if (selection.exec() != QDialog::Accepted || selection.chosenPath().isEmpty())
        return;
    ArchiveListingWindow(selection.chosenPath(), *ctx.prompter, parent).exec();
}

} // namespace dv
