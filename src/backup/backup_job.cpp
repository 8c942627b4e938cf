/*
 * Runs one backup from start to finish. runBackup collects the files, swaps the live database for
 * a SQLite snapshot or a server dump made in a temporary work folder, writes the zip and reads it
 * back. Each step runs only while the Outcome so far is Ok. backupTo wraps this in a JobReport
 * that logs and, for a clerk, shows the result. The progress window is driven by a fresh
 * ProgressTracker in each phase.
 */
#include "backup/backup_job.h"

#include "backup/backup_files.h"
#include "backup/backup_progress.h"
#include "backup/backup_status.h"
#include "backup/database_snapshot.h"
#include "backup/job_lock.h"
#include "backup/job_report.h"
#include "backup/server_dump.h"
#include "backup/zip_archive.h"
#include "core/app_environment.h"
#include "core/errors.h"
#include "database/agency_database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace dv {

namespace {

// A step's result: a backup_status number plus optional text for the report, Ok and empty by
// default.
struct Outcome
{
    int status = backup_status::Ok;
    QString detail;
};

// Replaces the live database in the list by a snapshot of it in `folder`.
Outcome takeSnapshot(BackupFiles& list, const QString& folder, BackupProgress* window)
{
    for (ZipSourceFile& f : list.files) {
        if (f.entryName != databaseEntryName())
            continue;
        const QString copy = QDir(folder).filePath(QFileInfo(f.path).fileName());
        ProgressTracker tracker(window, 1, f.size);
        tracker.startFile(QFileInfo(f.path).fileName(), f.size);
        // The snapshot reports a fraction, turned into bytes: 0.5 of an 8 MB database shows 4 MB
        // done.
        const QString problem =
            snapshotDatabase(f.path, copy, [&](double done) { tracker.fileDone(qint64(done * f.size)); });
        if (!problem.isEmpty())
            return {backup_status::DatabaseNotSaved,
                    QStringLiteral("The database could not be copied: ") + problem};
        // The entry keeps its stored name but now points at the snapshot, so the archive holds the
        // copy, never the live file.
        f.path = copy;
        f.size = QFileInfo(copy).size();
        return {};
    }
    return {backup_status::DatabaseNotSaved, QStringLiteral("The data folder holds no agency database.")};
}

// Puts the server's dump of the agency's database in the list, in place of a database
// file the data folder may still hold from before the agency moved to the server.
Outcome takeServerDump(BackupFiles& list, const ServerDatabase& server, const QString& folder,
                       BackupProgress* window)
{
    // Any database file left in DATA is dropped, so only the dump goes into the archive.
    list.files.removeIf([](const ZipSourceFile& f) { return f.entryName == databaseEntryName(); });
    const QString dump = QDir(folder).filePath(QFileInfo(serverDumpEntryName()).fileName());
    // The dump gives no byte progress, so it counts as one unit, marked done only after it
    // succeeds.
    ProgressTracker tracker(window, 1, 1);
    tracker.startFile(QFileInfo(dump).fileName(), 1);
    if (const QString problem = dumpServerDatabase(server, dump); !problem.isEmpty())
        return {backup_status::DatabaseNotSaved,
                QStringLiteral("The database could not be copied: ") + problem};
    tracker.fileDone(1);
    list.files.append({dump, serverDumpEntryName(), QFileInfo(dump).size()});
    return {};
}

Outcome writeArchive(const BackupFiles& list, const QString& archivePath, BackupProgress* window)
{
    ProgressTracker tracker(window, int(list.files.size()), list.totalBytes());
    QString current;
    qint64 currentSize = 0;
    // The zip writer reports an entry name and a fraction. When the name changes, the entry's size
    // is looked up and a new file is started in the tracker, so each fraction becomes bytes of
    // that file.
    const int status = writeZip(archivePath, list.files, [&](const QString& entry, double fraction) {
        if (entry != current) {
            current = entry;
            currentSize = 0;
            for (const ZipSourceFile& f : list.files)
                if (f.entryName == entry)
                    currentSize = f.size;
            tracker.startFile(QFileInfo(entry).fileName(), currentSize);
        }
        tracker.fileDone(qint64(fraction * currentSize));
    });
    return {status, {}};
}

bool isDatabaseEntry(const QString& name)
{
    return name == databaseEntryName() || name == serverDumpEntryName();
}

// Reads the archive back: every entry's CRC, and the database entry's integrity. The
// progress window follows the database entry: its first half is the read-back, its
// second the integrity check.
Outcome verifyArchive(const QString& archivePath, const QString& folder, BackupProgress* window)
{
    ZipReader reader(archivePath);
    if (!reader.isOpen())
        return {backup_status::TestFailed, QStringLiteral("The archive written cannot be read back.")};
    for (const ZipEntryInfo& e : reader.entries()) {
        if (isDatabaseEntry(e.name)) {
            ProgressTracker tracker(window, 1, e.size);
            tracker.startFile(QFileInfo(e.name).fileName(), e.size);
            const QString copy =
                QDir(folder).filePath(QStringLiteral("verify-") + QFileInfo(e.name).fileName());
            // Extraction fills the first half of the bar and the integrity check the second. For
            // 10 MB, 6 MB extracted shows 3 MB, and a check at 0.4 shows 5 + 2 = 7 MB.
            const int status =
                reader.extract(e.index, copy, [&](qint64 done) { tracker.fileDone(done / 2); });
            const QString problem =
                status == backup_status::Ok
                    ? archivedDatabaseProblem(
                          e.name, copy,
                          [&](double f) { tracker.fileDone(e.size / 2 + qint64(f * double(e.size) / 2)); })
                    : QString();
            // The read-back copy is removed whether or not it passed.
            QFile::remove(copy);
            if (status != backup_status::Ok || !problem.isEmpty())
                return {backup_status::TestFailed,
                        QStringLiteral("The archived database is not sound: %1").arg(problem)};
        } else if (reader.check(e.index) != backup_status::Ok) {
            return {backup_status::TestFailed,
                    QStringLiteral("The archived file %1 is not sound.").arg(e.name)};
        }
    }
    return {};
}

Outcome runBackup(const BackupJobSetting& setting, const QString& archivePath, JobReport& report)
{
    // The zip kit would only fail at the very end, on its temporary file beside the archive.
    if (const QDir folder = QFileInfo(archivePath).absoluteDir(); !folder.exists())
        return {backup_status::CannotAccess, QStringLiteral("The folder %1 does not exist.")
                                                 .arg(QDir::toNativeSeparators(folder.absolutePath()))};
    QDir().mkpath(setting.environment.temporaryFolder());
    // QTemporaryDir fills in the XXXXXX, so concurrent jobs get distinct work folders; the parent
    // is made first, since the template's folder must exist.
    QTemporaryDir work(setting.environment.temporaryFolder() + QStringLiteral("backup-XXXXXX"));
    if (!work.isValid())
        return {backup_status::TemporaryFileProblem, {}};
    // Held until the copies in `work` are gone: a kill leaves them to the next start.
    const JobLock lock(work.path());
    if (!lock.held())
        return {backup_status::TemporaryFileProblem, {}};
    lock.noteArchive(archivePath);
    BackupFiles list = BackupFiles::collect(setting.environment);
    // Every skipped file is reported. A skipped database ends the backup at once, while other
    // skips only turn a success into SomeFilesSkipped below.
    for (const BackupFiles::Skipped& s : std::as_const(list.skipped)) {
        report.skipped(s.entryName, s.reason);
        if (s.entryName == databaseEntryName())
            return {backup_status::DatabaseNotSaved, {}};
    }
    ServerDatabase server;
    try {
        // A failure to learn the server setting throws dv::Error, which becomes DatabaseNotSaved
        // with its message.
        server = agencyServerDatabase(setting.environment);
    } catch (const Error& e) {
        return {backup_status::DatabaseNotSaved, e.message()};
    }
    // A set server means the agency's data lives there, so its dump is archived instead of a file
    // snapshot.
    Outcome outcome = server.isSet() ? takeServerDump(list, server, work.path(), setting.progress)
                                     : takeSnapshot(list, work.path(), setting.progress);
    if (outcome.status == backup_status::Ok)
        outcome = writeArchive(list, archivePath, setting.progress);
    if (outcome.status == backup_status::Ok)
        outcome = verifyArchive(archivePath, work.path(), setting.progress);
    // Skips lower only a result that was otherwise Ok; any earlier failure status stands.
    if (outcome.status == backup_status::Ok && !list.skipped.isEmpty())
        outcome.status = backup_status::SomeFilesSkipped;
    return outcome;
}

} // namespace

int backupTo(const BackupJobSetting& setting, const QString& archivePath)
{
    JobReport report(setting.logs, setting.prompter, setting.interactive);
    const Outcome outcome = runBackup(setting, archivePath, report);
    report.detail(outcome.detail);
    // succeeded() picks which of the two messages is logged, and the status is returned unchanged
    // to the caller.
    report.finish(
        backup_status::succeeded(outcome.status),
        QStringLiteral("Backup Completed Successfully to %1").arg(QDir::toNativeSeparators(archivePath)),
        QStringLiteral("Backup Failed (Status = %1)").arg(outcome.status));
    return outcome.status;
}

} // namespace dv
