#include "backup/restore_job.h"

#include "backup/backup_files.h"
#include "backup/backup_progress.h"
#include "backup/backup_status.h"
#include "backup/database_snapshot.h"
#include "backup/file_swap.h"
#include "backup/job_report.h"
#include "backup/zip_archive.h"
#include "core/app_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace dv {

namespace {

struct Outcome
{
    int status = backup_status::Ok;
    QString detail;
};

// The archive's entries by the name they are restored under; refuses the whole
// archive when one entry may not be restored.
Outcome restorableEntries(const ZipReader& reader, QHash<QString, ZipEntryInfo>& entries)
{
    for (const ZipEntryInfo& e : reader.entries()) {
        if (e.name.endsWith(QLatin1Char('/')))
            continue;
        const QString name = restorableEntryName(e.name);
        if (name.isEmpty())
            return {backup_status::UnsafeEntries, QStringLiteral("Refused entry: \"%1\"").arg(e.name)};
        entries.insert(name, e);
    }
    if (!entries.contains(databaseEntryName()))
        return {backup_status::NoDatabaseEntry, {}};
    return {};
}

Outcome extractAll(const ZipReader& reader, const QHash<QString, ZipEntryInfo>& entries,
                   const QString& folder, BackupProgress* window, JobReport& report)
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
    const qint64 databaseSize = entries.value(databaseEntryName()).size;
    ProgressTracker check(window, 1, databaseSize);
    check.startFile(QFileInfo(databaseEntryName()).fileName(), databaseSize);
    const QString problem = databaseIntegrityProblem(
        folder + databaseEntryName(), [&](double f) { check.fileDone(qint64(f * double(databaseSize))); });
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

Outcome runRestore(const BackupJobSetting& setting, const QString& archivePath, const DatabaseHold& hold,
                   JobReport& report)
{
    ZipReader reader(archivePath);
    if (!reader.isOpen())
        return {reader.status(), {}};
    QHash<QString, ZipEntryInfo> entries;
    Outcome outcome = restorableEntries(reader, entries);
    if (outcome.status != backup_status::Ok)
        return outcome;
    const QString staging = setting.environment.temporaryFolder() + QStringLiteral("restore/");
    QDir(staging).removeRecursively();
    FileSwap swap(setting.environment.applicationDataDirectory(), staging);
    outcome = extractAll(reader, entries, swap.newFolder(), setting.progress, report);
    if (outcome.status == backup_status::Ok)
        outcome = swapIn(swap, entries.keys(), hold);
    QDir(staging).removeRecursively();
    return outcome;
}

} // namespace

int restoreFrom(const BackupJobSetting& setting, const QString& archivePath, const DatabaseHold& hold)
{
    JobReport report(setting.logs, setting.prompter, setting.interactive);
    const Outcome outcome = runRestore(setting, archivePath, hold, report);
    report.detail(outcome.detail);
    report.finish(
        outcome.status == backup_status::Ok,
        QStringLiteral("Restore Completed Successfully from %1").arg(QDir::toNativeSeparators(archivePath)),
        QStringLiteral("Restore Failed (Status = %1)").arg(outcome.status));
    return outcome.status;
}

QString finishPendingRestore(const AppEnvironment& environment)
{
    return FileSwap::finishPending(environment.applicationDataDirectory());
}

} // namespace dv
