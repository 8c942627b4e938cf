#pragma once

#include <QString>
#include <functional>

namespace dv {

class ActivityLogs;
class AppEnvironment;
class BackupProgress;
class Prompter;

// Where a backup or restore reports: the folders, the history log, the messages and
// the progress window (which may be absent). `interactive` is on when a clerk
// started the job: the outcome is then shown as well as logged.
struct BackupJobSetting
{
    const AppEnvironment& environment;
    ActivityLogs& logs;
    Prompter& prompter;
    BackupProgress* progress = nullptr;
    bool interactive = false;
    // The bytes free on the disk of a folder; empty: asked of the file system.
    std::function<qint64(const QString& folder)> freeSpace = {};
};

// Saves the agency database and the pending host files into the archive at
// `archivePath` (updated when it exists). The database goes in as a snapshot taken
// through SQLite's online backup into TEMP, so a connection may go on writing; the
// database of an agency on a server goes in as the server's own dump (serverDumpEntryName,
// pg_dump's custom format), which is one moment of the database too. The
// archive is read back afterwards: every entry's CRC, and the integrity of the
// database entry. Returns a backup_status number; logs and shows
// "Backup Completed Successfully to %s" or "Backup Failed (Status = %d)".
int backupTo(const BackupJobSetting& setting, const QString& archivePath);

} // namespace dv
