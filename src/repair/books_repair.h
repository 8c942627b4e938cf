#pragma once

#include "repair/consistency_check.h"
#include "repair/purge.h"

#include <QStringList>
#include <memory>

namespace dv {

class DbConnection;
class LogFile;

// What the books repair did.
struct BooksRepairOutcome
{
    QStringList changes;         // one line per row it changed or removed
    ConsistencyReport remaining; // what the books check finds afterwards: left to the supervisor
    // The changes, then what is left (or that the books balance), for the supervisor to read.
    QStringList lines() const;
};

// Sets right what the books check finds and can mend, in one transaction under the lock of the
// whole stock: Available items that still name a group or a dealer leave them; the groups and
// series of item-by-item templates are recounted (recountGroups, recountSeries, with `stamp`);
// history rows of items and title forms that no longer exist are removed. Each change is
// written to `log` as one line before the transaction commits, so that no change is made
// without its line; a failure rolls everything back, says so in the log and throws dv::Error.
// What it cannot mend (two agency rows, a ZEB code of two dealers, rows without their series
// or dealer, a damaged file) stays and is returned in `remaining`.
BooksRepairOutcome repairBooks(DbConnection& db, const RecountStamp& stamp, const LogFile& log);

// The repair's log in the logs folder: "BooksRepair.log", each line time-stamped.
std::unique_ptr<LogFile> openBooksRepairLog(const QString& logsFolder);

} // namespace dv
