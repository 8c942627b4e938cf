#include "backup/restore_job.h"

#include "backup/backup_files.h"
#include "backup/backup_progress.h"
#include "backup/backup_status.h"
#include "backup/database_snapshot.h"
#include "backup/file_swap.h"
#include "backup/job_report.h"
#include "backup/server_dump.h"
#include "backup/zip_archive.h"
#include "core/app_environment.h"
#include "core/errors.h"
#include "database/agency_database.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

namespace dv {

namespace {

struct Outcome
{
    int status = backup_status::Ok;
    QString detail;
};

// The archive's entries by the name they are restored under; refuses the whole
// archive when one entry may not be restored.
Outcome restorableEntries(const ZipReader& reader, const QString& databaseEntry,
                          QHash<QString, ZipEntryInfo>& entries)
{
    for (const ZipEntryInfo& e : reader.entries()) {
        if (e.name.endsWith(QLatin1Char('/')))
            continue;
        const QString name = restorableEntryName(e.name);
        if (name.isEmpty())
            return {backup_status::UnsafeEntries, QStringLiteral("Refused entry: \"%1\"").arg(e.name)};
        entries.insert(name, e);
    }
    if (!entries.contains(databaseEntry))
        return {backup_status::NoDatabaseEntry, {}};
    return {};
}

Outcome extractAll(const ZipReader& reader, const QHash<QString, ZipEntryInfo>& entries,
                   const QString& databaseEntry, const QString& folder, BackupProgress* window,
                   JobReport& report)
{
    qint64 total = 0;
    for (const ZipEntryInfo& e : entries)
        total += e.size;
    ProgressTracker tracker(window, int(entries.size()), total);
    QStringList names = entries.keys();
    names.sort();
    for (const QString& name : std::as_const(names)) {
        const ZipEntryInfo& e = entries[name];
        tracker.startFile(QFileInfo(name).fileName(), e.size);
        const QString target = folder + name;
        QDir().mkpath(QFileInfo(target).absolutePath());
        const int status = reader.extract(e.index, target, [&](qint64 done) { tracker.fileDone(done); });
        if (status != backup_status::Ok) {
            report.skipped(e.name, status == backup_status::ArchiveCorrupted ? backup_status::BadCrc
                                                                             : backup_status::CannotOpen);
            return {status, {}};
        }
    }
    // The integrity check takes a while on a big database: the window follows it as
    // one more pass over the database file.
    const qint64 databaseSize = entries.value(databaseEntry).size;
    ProgressTracker check(window, 1, databaseSize);
    check.startFile(QFileInfo(databaseEntry).fileName(), databaseSize);
    const QString problem = archivedDatabaseProblem(databaseEntry, folder + databaseEntry, [&](double f) {
        check.fileDone(qint64(f * double(databaseSize)));
    });
    if (!problem.isEmpty())
        return {backup_status::TestFailed,
                QStringLiteral("The archived database is not sound: %1").arg(problem)};
    return {};
}

Outcome swapIn(FileSwap& swap, QStringList names, const DatabaseHold& hold)
{
    // A journal left beside the live database belongs to it, never to the restored one.
    names.append(databaseEntryName() + QStringLiteral("-journal"));
    if (hold.release)
        hold.release();
    const bool swapped = swap.swapIn(names);
    if (hold.reopen)
        hold.reopen();
    return swapped ? Outcome{} : Outcome{backup_status::SwapFailed, {}};
}

// A server agency: the dump goes into the server first, then the files are swapped in;
// when the swap fails, the server's agency is put back as it was.
Outcome swapInWithServer(FileSwap& swap, QStringList names, const ServerDatabase& server,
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

Outcome runRestore(const BackupJobSetting& setting, const QString& archivePath, const DatabaseHold& hold,
                   JobReport& report)
{
    ZipReader reader(archivePath);
    if (!reader.isOpen())
        return {reader.status(), {}};
    const ServerDatabase server = agencyServerDatabase(setting.environment);
    const QString databaseEntry = server.isSet() ? serverDumpEntryName() : databaseEntryName();
    QHash<QString, ZipEntryInfo> entries;
    Outcome outcome = restorableEntries(reader, databaseEntry, entries);
    if (outcome.status != backup_status::Ok)
        return outcome;
    const QString staging = setting.environment.temporaryFolder() + QStringLiteral("restore/");
    QDir(staging).removeRecursively();
    FileSwap swap(setting.environment.applicationDataDirectory(), staging);
    outcome = extractAll(reader, entries, databaseEntry, swap.newFolder(), setting.progress, report);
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
    Outcome outcome;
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
