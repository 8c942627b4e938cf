#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace dv {

struct AppContext;
class MainWindow;

// Asks for an archive in the archive folder (created when missing): a save dialog
// for a backup, an open dialog for a restore; "Zip Files (*.zip)", suffix zip.
// Empty when the clerk cancels.
using ArchiveChooser = std::function<QString()>;
ArchiveChooser archiveDialog(const AppContext& ctx, QWidget* parent, bool forBackup);

// "&Backup": the clerk is signed out (every window closes), chooses the archive and
// the backup runs with its progress window; the same clerk is then signed in again.
void backUpFromMenu(AppContext& ctx, MainWindow& main, const ArchiveChooser& chooseArchive);

// "&Restore": after the supervisor password and the choice of an archive the clerk is
// signed out, the restore runs with its progress window (the database connection is
// released for the swap and reopened), and the sign-in follows. No timed backup starts
// meanwhile.
void restoreFromMenu(AppContext& ctx, MainWindow& main, const ArchiveChooser& chooseArchive);

// The timed and the closing backup: backs up, unasked, into the automatic archive of
// this minute; only the log records the outcome. The database is copied as a snapshot,
// so the clerk's screens stay as they are; the main window signs the clerk out after
// it. True: the backup ran.
bool backUpAutomatically(AppContext& ctx, MainWindow& main);

} // namespace dv
