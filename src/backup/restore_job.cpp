/*
 * Carries out a restore from a zip archive. runRestore vets the entries and checks disk room. It
 * then stages the files under an exclusive lock in a temporary folder and swaps them into the
 * application data directory. For a server agency the dump goes into the server first. restoreFrom
 * wraps this with reporting, turns a thrown Error into SwapFailed, and runs the books check only
 * after success. The DatabaseHold callbacks bracket the moment the live connection must be closed.
 * finishPendingRestore completes cut-short swaps at start-up.
 */
#include "backup/restore_job.h"

#include "backup/backup_files.h"
#include "backup/backup_status.h"
#include "backup/file_swap.h"
#include "backup/job_lock.h"
#include "backup/job_report.h"
#include "backup/restore_staging.h"
#include "backup/server_dump.h"
#include "backup/zip_archive.h"
#include "core/app_environment.h"
#include "core/errors.h"
#include "database/agency_database.h"
#include "database/agency_shape.h"
#include "database/db_connection.h"
#include "repair/consistency_check.h"

#include <QDir>
#include <QHash>
#include <QScopeGuard>
#include <QStorageInfo>

namespace dv {

namespace {

RestoreOutcome swapIn(FileSwap& swap, QStringList names, const DatabaseHold& hold)
{
    // A journal left beside the live database belongs to it, never to the restored one.
    names.append(databaseEntryName() + QStringLiteral("-journal"));
    // Release comes just before the swap and reopen right after it, whichever way the swap went,
    // so the connection is closed only while files move.
    if (hold.release)
        hold.release();
    const bool swapped = swap.swapIn(names);
    if (hold.reopen)
        hold.reopen();
    return swapped ? RestoreOutcome{} : RestoreOutcome{backup_status::SwapFailed, {}};
}

// Why the database just restored into the server is no agency's database, or nothing.
QStringList restoredServerProblems(const ServerDatabase& server)
{
    try {
        // A fresh connection to the server as it now stands. A failure to connect becomes the one
        // problem line, so the caller undoes the restore.
        const DbConnection restored(server);
        return agencyShapeProblems(restored);
    } catch (const Error& e) {
        return {e.message()};
    }
}

// A server agency: the dump goes into the server first, then the files are swapped in;
// when the swap fails, the server's agency is put back as it was.
RestoreOutcome swapInWithServer(FileSwap& swap, QStringList names, const ServerDatabase& server,
                                const DatabaseHold& hold)
{
    // The dump goes only into the server, not into the data folder, so it is left out of the file
    // swap.
    names.removeAll(serverDumpEntryName());
    ServerRestore restore(server);
    if (hold.release)
        hold.release();
    // The guard reopens the connection on every return below, after any undo, because it is
    // destroyed before `restore`.
    const auto reopen = qScopeGuard([&] {
        if (hold.reopen)
            hold.reopen();
    });
    const QString problem = restore.restore(swap.newFolder() + serverDumpEntryName());
    if (!problem.isEmpty())
        return {backup_status::SwapFailed,
                QStringLiteral("The server database was not restored: ") + problem};
    if (const QStringList foreign = restoredServerProblems(server); !foreign.isEmpty()) {
        // Puts the server's previous agency back so nothing of the foreign dump stays.
        restore.undo();
        return {backup_status::NotAnAgency,
                QStringLiteral("The archived dump is not of an agency database: %1.")
                    .arg(foreign.join(QStringLiteral("; ")))};
    }
    if (!swap.swapIn(names)) {
        restore.undo();
        return {backup_status::SwapFailed, {}};
    }
    // The server restore is made final only once the dump checked out and the files are swapped
    // in.
    restore.keep();
    return {};
}

qint64 freeSpace(const BackupJobSetting& setting, const QString& folder);

RestoreOutcome runRestore(const BackupJobSetting& setting, const QString& archivePath,
                          const DatabaseHold& hold, JobReport& report)
{
    ZipReader reader(archivePath);
    if (!reader.isOpen())
        return {reader.status(), {}};
    const ServerDatabase server = agencyServerDatabase(setting.environment);
    // The entry the archive must hold: the server dump for a server agency, otherwise the database
    // file.
    const QString databaseEntry = server.isSet() ? serverDumpEntryName() : databaseEntryName();
    QHash<QString, ZipEntryInfo> entries;
    RestoreOutcome outcome = restorableEntries(reader, databaseEntry, entries);
    if (outcome.status != backup_status::Ok)
        return outcome;
    // Room is measured on the data folder's disk because the files end up there.
    outcome = roomFor(entries, freeSpace(setting, setting.environment.dataFolder()));
    if (outcome.status != backup_status::Ok)
        return outcome;
    const QString staging = setting.environment.temporaryFolder() + QStringLiteral("restore/");
    QDir().mkpath(staging);
    {
        // Held while the staging folder is in use: a kill leaves it to the next start.
        const JobLock lock(staging);
        // Returning here skips the removal of the staging folder below, so another restore's
        // staging stays untouched.
        if (!lock.held())
            return {backup_status::Busy, QStringLiteral("Another restore is under way.")};
        // The swap's own folder beside the lock: the swap removes it when done.
        const QString swapFolder = staging + QStringLiteral("swap/");
        // Leftovers of an earlier run are cleared before FileSwap takes the folder.
        QDir(swapFolder).removeRecursively();
        FileSwap swap(setting.environment.applicationDataDirectory(), swapFolder);
        outcome = stageEntries(reader, entries, databaseEntry, swap.newFolder(), setting.progress,
                               [&report](const QString& name, int reason) { report.skipped(name, reason); });
        if (outcome.status == backup_status::Ok)
            outcome = server.isSet() ? swapInWithServer(swap, entries.keys(), server, hold)
                                     : swapIn(swap, entries.keys(), hold);
    }
    // The staging folder is removed only after the lock's scope has ended.
    QDir(staging).removeRecursively();
    return outcome;
}

qint64 freeSpace(const BackupJobSetting& setting, const QString& folder)
{
    // The setting's hook, when set, replaces the disk query, so a caller can supply the free-space
    // figure.
    return setting.freeSpace ? setting.freeSpace(folder) : QStorageInfo(folder).bytesAvailable();
}

// The books check of the restored database, line by line.
QStringList booksAfterRestore(const AppEnvironment& environment)
{
    const ServerDatabase server = agencyServerDatabase(environment);
    // A server agency is checked over a new connection. A file agency opens its restored file
    // read-only, found in the data folder under the database entry's file name.
    const std::unique_ptr<DbConnection> db =
        server.isSet()
            ? std::make_unique<DbConnection>(server)
            : DbConnection::openReadOnly(environment.dataFolder() + QFileInfo(databaseEntryName()).fileName(),
                                         makeSqliteDialect());
    return checkConsistency(*db).lines();
}

} // namespace

int restoreFrom(const BackupJobSetting& setting, const QString& archivePath, const DatabaseHold& hold)
{
    JobReport report(setting.logs, setting.prompter, setting.interactive);
    RestoreOutcome outcome;
    try {
        outcome = runRestore(setting, archivePath, hold, report);
    } catch (const Error& e) {
        // An Error thrown anywhere in the restore counts as SwapFailed, and its message becomes
        // the detail.
        outcome = {backup_status::SwapFailed, e.message()};
    }
    report.shownDetail(outcome.detail);
    if (outcome.status == backup_status::Ok) {
        // The books check runs only after success. A failure of the check is shown as a line but
        // does not change the returned status.
        try {
            for (const QString& line : booksAfterRestore(setting.environment))
                report.shownDetail(line);
        } catch (const Error& e) {
            report.shownDetail(QStringLiteral("The books check could not run: ") + e.message());
        }
    }
    report.finish(
        outcome.status == backup_status::Ok,
        QStringLiteral("Restore Completed Successfully from %1").arg(QDir::toNativeSeparators(archivePath)),
        QStringLiteral("Restore Failed (Status = %1)").arg(outcome.status));
    return outcome.status;
}

QString finishPendingRestore(const AppEnvironment& environment)
{
    const QString files = FileSwap::finishPending(environment.applicationDataDirectory());
    QString database;
    try {
        if (const ServerDatabase server = agencyServerDatabase(environment); server.isSet())
            database = ServerRestore::finishPending(server);
    } catch (const Error&) {
        // A server out of reach is told when the agency's database opens.
    }
    // The filter on any character keeps only non-empty texts. One finished part gives that text
    // alone, and none gives an empty text.
    return QStringList{files, database}
        .filter(QRegularExpression(QStringLiteral(".")))
        .join(QLatin1Char(' '));
}

} // namespace dv
