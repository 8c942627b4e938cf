#include "backup/restore_job.h"

#include "backup/backup_files.h"
#include "backup/backup_status.h"
#include "backup/file_swap.h"
#include "backup/job_report.h"
#include "backup/restore_staging.h"
#include "backup/server_dump.h"
#include "backup/zip_archive.h"
#include "core/app_environment.h"
#include "core/errors.h"
#include "database/agency_database.h"

#include <QDir>
#include <QHash>
#include <QScopeGuard>

namespace dv {

namespace {

RestoreOutcome swapIn(FileSwap& swap, QStringList names, const DatabaseHold& hold)
{
    // A journal left beside the live database belongs to it, never to the restored one.
    names.append(databaseEntryName() + QStringLiteral("-journal"));
    if (hold.release)
        hold.release();
    const bool swapped = swap.swapIn(names);
    if (hold.reopen)
        hold.reopen();
    return swapped ? RestoreOutcome{} : RestoreOutcome{backup_status::SwapFailed, {}};
}

// A server agency: the dump goes into the server first, then the files are swapped in;
// when the swap fails, the server's agency is put back as it was.
RestoreOutcome swapInWithServer(FileSwap& swap, QStringList names, const ServerDatabase& server,
                                const DatabaseHold& hold)
{
    names.removeAll(serverDumpEntryName());
    ServerRestore restore(server);
    if (hold.release)
        hold.release();
    const auto reopen = qScopeGuard([&] {
        if (hold.reopen)
            hold.reopen();
    });
    const QString problem = restore.restore(swap.newFolder() + serverDumpEntryName());
    if (!problem.isEmpty())
        return {backup_status::SwapFailed,
                QStringLiteral("The server database was not restored: ") + problem};
    if (!swap.swapIn(names)) {
        restore.undo();
        return {backup_status::SwapFailed, {}};
    }
    restore.keep();
    return {};
}

RestoreOutcome runRestore(const BackupJobSetting& setting, const QString& archivePath,
                          const DatabaseHold& hold, JobReport& report)
{
    ZipReader reader(archivePath);
    if (!reader.isOpen())
        return {reader.status(), {}};
    const ServerDatabase server = agencyServerDatabase(setting.environment);
    const QString databaseEntry = server.isSet() ? serverDumpEntryName() : databaseEntryName();
    QHash<QString, ZipEntryInfo> entries;
    RestoreOutcome outcome = restorableEntries(reader, databaseEntry, entries);
    if (outcome.status != backup_status::Ok)
        return outcome;
    const QString staging = setting.environment.temporaryFolder() + QStringLiteral("restore/");
    QDir(staging).removeRecursively();
    FileSwap swap(setting.environment.applicationDataDirectory(), staging);
    outcome = stageEntries(reader, entries, databaseEntry, swap.newFolder(), setting.progress,
                           [&report](const QString& name, int reason) { report.skipped(name, reason); });
    if (outcome.status == backup_status::Ok)
        outcome = server.isSet() ? swapInWithServer(swap, entries.keys(), server, hold)
                                 : swapIn(swap, entries.keys(), hold);
    QDir(staging).removeRecursively();
    return outcome;
}

} // namespace

int restoreFrom(const BackupJobSetting& setting, const QString& archivePath, const DatabaseHold& hold)
{
    JobReport report(setting.logs, setting.prompter, setting.interactive);
    RestoreOutcome outcome;
    try {
        outcome = runRestore(setting, archivePath, hold, report);
    } catch (const Error& e) {
        outcome = {backup_status::SwapFailed, e.message()};
    }
    report.detail(outcome.detail);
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
    return QStringList{files, database}
        .filter(QRegularExpression(QStringLiteral(".")))
        .join(QLatin1Char(' '));
}

} // namespace dv
