#pragma once

class QWidget;

namespace dv {

struct AppContext;

// "Restore", "Daily" and "Error" of "View &Logs": the log of that number in the log
// viewer, or "No log information available" when the file does not exist. A log
// the clerk clears is deleted after its window has closed.
void viewLog(AppContext& ctx, int number, QWidget* parent);

// "Backup" of "View &Logs": the choice of an archive of the archive folder, then
// the listing of its files.
void viewBackupArchives(AppContext& ctx, QWidget* parent);

} // namespace dv
