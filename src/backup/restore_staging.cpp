/*
 * Checks and stages a restore before any live file is touched. restorableEntries maps archive
 * entries to their restored names, and roomFor weighs their declared sizes against free disk
 * space. stageEntries extracts the entries in name order into a folder and then checks the
 * extracted database. Each returns a RestoreOutcome, and runRestore goes on only while the status
 * is Ok.
 */
#include "backup/restore_staging.h"

#include "backup/backup_files.h"
#include "backup/backup_progress.h"
#include "backup/server_dump.h"
#include "database/agency_shape.h"

#include <QDir>
#include <QFileInfo>

namespace dv {

RestoreOutcome restorableEntries(const ZipReader& reader, const QString& databaseEntry,
                                 QHash<QString, ZipEntryInfo>& entries)
{
    for (const ZipEntryInfo& e : reader.entries()) {
        // Folder entries carry no data; the files under them come as entries of their own.
        if (e.name.endsWith(QLatin1Char('/')))
            continue;
        const QString name = restorableEntryName(e.name);
        // An empty name means the entry may not be restored. The first such entry ends the scan
        // and is named in its raw archive form.
        if (name.isEmpty())
            return {backup_status::UnsafeEntries, QStringLiteral("Refused entry: \"%1\"").arg(e.name)};
        // Two entries that map to one restored name leave only the later one in the hash.
        entries.insert(name, e);
    }
    if (!entries.contains(databaseEntry))
        return {backup_status::NoDatabaseEntry, {}};
    return {};
}

RestoreOutcome roomFor(const QHash<QString, ZipEntryInfo>& entries, qint64 freeBytes)
{
    qint64 total = 0;
    for (const ZipEntryInfo& e : entries)
        total = addBytes(total, e.size);
    // A tenth more plus kRoomMargin: a total of 1,000,000,000 bytes needs 1,000,000,000 +
    // 100,000,000 + 67,108,864 = 1,167,108,864 bytes.
    const qint64 needed = addBytes(total, addBytes(total / 10, kRoomMargin));
    if (freeBytes < 0 || freeBytes >= needed)
        return {};
    return {backup_status::NoRoom,
            QStringLiteral("The archive's files need %1 bytes with a margin; the data folder's disk has %2 "
                           "bytes free.")
                .arg(needed)
                .arg(freeBytes)};
}

RestoreOutcome stageEntries(const ZipReader& reader, const QHash<QString, ZipEntryInfo>& entries,
                            const QString& databaseEntry, const QString& folder, BackupProgress* window,
                            const std::function<void(const QString&, int)>& skipped)
{
    qint64 total = 0;
    for (const ZipEntryInfo& e : entries)
        total = addBytes(total, e.size);
    ProgressTracker tracker(window, int(entries.size()), total);
    QStringList names = entries.keys();
    // Sorted so that extraction and the progress window go in a fixed name order, whatever the
    // hash order.
    names.sort();
    for (const QString& name : std::as_const(names)) {
        const ZipEntryInfo& e = entries[name];
        tracker.startFile(QFileInfo(name).fileName(), e.size);
        const QString target = folder + name;
        QDir().mkpath(QFileInfo(target).absolutePath());
        const int status = reader.extract(e.index, target, [&](qint64 done) { tracker.fileDone(done); });
        if (status != backup_status::Ok) {
            if (skipped)
                skipped(e.name, status == backup_status::ArchiveCorrupted ? backup_status::BadCrc
                                                                          : backup_status::CannotOpen);
            return {status, {}};
        }
    }
    // The integrity check takes a while on a big database: the window follows it as
    // one more pass over the database file.
    const qint64 databaseSize = entries.value(databaseEntry).size;
    // A second tracker of one file whose bytes follow the check's fraction: 0.25 of a
    // 400,000,000-byte database shows 100,000,000 bytes.
    ProgressTracker check(window, 1, databaseSize);
    check.startFile(QFileInfo(databaseEntry).fileName(), databaseSize);
    const QString problem = archivedDatabaseProblem(databaseEntry, folder + databaseEntry, [&](double f) {
        check.fileDone(qint64(f * double(databaseSize)));
    });
    if (!problem.isEmpty())
        return {backup_status::TestFailed,
                QStringLiteral("The archived database is not sound: %1").arg(problem)};
    // A server dump is checked once it is in the server (swapInWithServer).
    if (databaseEntry != databaseEntryName())
        return {};
    const QStringList foreign = agencyFileShapeProblems(folder + databaseEntry, {.integrityChecked = false});
    if (!foreign.isEmpty())
        return {backup_status::NotAnAgency,
                QStringLiteral("The archived database is not an agency database: %1.")
                    .arg(foreign.join(QStringLiteral("; ")))};
    return {};
}

} // namespace dv
