#pragma once

#include "backup/backup_status.h"
#include "backup/zip_archive.h"

#include <QHash>
#include <QString>
#include <functional>

namespace dv {

class BackupProgress;

// How one step of a restore went: a backup_status number and, on failure, a line that
// says more (or nothing).
struct RestoreOutcome
{
    int status = backup_status::Ok;
    QString detail;
};

// The archive's entries by the name each is restored under (restorableEntryName); folder
// entries are passed over. The whole archive is refused when one entry may not be
// restored (UnsafeEntries, naming it) or when it lacks `databaseEntry` (NoDatabaseEntry).
RestoreOutcome restorableEntries(const ZipReader& reader, const QString& databaseEntry,
                                 QHash<QString, ZipEntryInfo>& entries);

// Whether `freeBytes` on the data folder's disk hold the declared sizes of `entries` with
// a margin (a tenth more, and kRoomMargin); otherwise NoRoom, saying how much is needed.
// A negative `freeBytes` (the file system cannot tell) passes.
RestoreOutcome roomFor(const QHash<QString, ZipEntryInfo>& entries, qint64 freeBytes);
inline constexpr qint64 kRoomMargin = 64LL * 1024 * 1024;

// Extracts `entries` into `folder` under their restored names, in name order, then checks
// the extracted `databaseEntry` (archivedDatabaseProblem) and, for a database file, that
// it is an agency's (agencyFileShapeProblems: NotAnAgency otherwise). The first entry that cannot be
// extracted ends the work and is told to `skipped` with its skip reason. `window` follows
// the work and may be absent.
RestoreOutcome stageEntries(const ZipReader& reader, const QHash<QString, ZipEntryInfo>& entries,
                            const QString& databaseEntry, const QString& folder, BackupProgress* window,
                            const std::function<void(const QString& entryName, int reason)>& skipped);

} // namespace dv
