#pragma once

#include <QString>
#include <functional>

namespace dv {

// Copies the live database at `source` into `target` through SQLite's online backup,
// a few pages at a time: another connection may write meanwhile, and the copy is
// still one consistent state of the database (SQLite starts over when a writer
// changes pages already copied). `fraction` follows the copy. Returns an empty text,
// or why the copy failed.
QString snapshotDatabase(const QString& source, const QString& target,
                         const std::function<void(double fraction)>& fraction = {});

// Opens `path` read-only and runs SQLite's integrity check. Returns an empty text
// when the file is a sound database, else what is wrong. `fraction` follows the check
// as estimated from the work done against the size of the file (SQLite tells no more).
QString databaseIntegrityProblem(const QString& path,
                                 const std::function<void(double fraction)>& fraction = {});

} // namespace dv
