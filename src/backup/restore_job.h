#pragma once

#include "backup/backup_job.h"

#include <functional>

namespace dv {

// How a restore reaches the live database connection: it is closed just before the
// files are swapped (closing the tables alone would leave it open) and opened again
// afterwards, whether the restore succeeded or not.
struct DatabaseHold
{
    std::function<void()> release;
    std::function<void()> reopen;
};

// Puts back the agency's files from the archive at `archivePath`, all or nothing. The
// declared sizes must fit the data folder's disk with a margin; the archived database must
// be an agency's (agencyFileShapeProblems; a server dump is checked once restored, and
// undone when it is not). After a restore the books check runs; its lines are shown and
// logged under the outcome, as is the reason of a refusal.
// Only entries named DATA/<file> or Reports/<file> are accepted (an entry stored
// with a longer folder path by an older backup is known by its last folder); an
// archive with any other entry is refused before anything is written. The files are
// extracted into a staging folder under TEMP and checked (CRCs, the database's
// integrity); then the database is released, its journal moved aside and the files
// swapped in under a marker that the next start uses to finish or undo a swap cut
// short. For an agency on a server the archive must hold the server's dump: it is
// restored into the server first (ServerRestore, all or nothing), then the files are
// swapped in; when the swap fails the server's agency is put back as it was. Returns a backup_status number;
// logs and shows "Restore Completed Successfully from %s" or "Restore Failed (Status = %d)".
int restoreFrom(const BackupJobSetting& setting, const QString& archivePath, const DatabaseHold& hold = {});

// At start-up, before the database opens: finishes or undoes a restore that was cut
// short, of the files and of a server's database (a server out of reach is left to the
// opening of the database to report). Returns what was done, or an empty text.
QString finishPendingRestore(const AppEnvironment& environment);

} // namespace dv
