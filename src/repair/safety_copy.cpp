/*
 * Writes dated safety copies of the agency database into a repair folder. A file database is
 * copied byte for byte, and a server database is dumped. Both paths take a fresh name from
 * newCopyPath and write through writeWhole, so only a finished copy carries the final name.
 * Afterwards the older copies with the same base name and suffix are pruned to the newest three.
 */
#include "repair/safety_copy.h"

#include "backup/server_dump.h"
#include "core/clock.h"
#include "core/errors.h"
#include "database/db_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace dv {

namespace {

// How many copies of one base name and suffix removeOldCopies leaves in the folder.
constexpr int keptCopies = 3;

void removeOldCopies(const QDir& folder, const QString& baseName, const QString& suffix)
{
    const QStringList copies =
        folder.entryList({baseName + QStringLiteral("-*") + suffix}, QDir::Files, QDir::Name);
    // The names sort ascending with the time stamp after the base name, so the oldest come first.
    // With five copies, i takes 0 and 1, and the last three stay.
    for (qsizetype i = 0; i + keptCopies < copies.size(); ++i)
        QFile::remove(folder.filePath(copies.at(i)));
}

// A new name in `repairFolder` (made when missing): <baseName>-<yyyyMMdd-HHmmss><suffix>;
// two copies in the same second: the later one gets a number.
QString newCopyPath(const QString& repairFolder, const QString& baseName, const QString& suffix)
{
    if (!QDir().mkpath(repairFolder))
        throw Error(QStringLiteral("The repair folder %1 cannot be made.")
                        .arg(QDir::toNativeSeparators(repairFolder)));
    const QDir folder(repairFolder);
    const QString stamp = Clock::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = folder.filePath(QStringLiteral("%1-%2%3").arg(baseName, stamp, suffix));
    // Counting starts at 2, so the second copy made in one second ends in -HHmmss-2 before the
    // suffix.
    for (int n = 2; QFile::exists(target); ++n)
        target = folder.filePath(QStringLiteral("%1-%2-%3%4").arg(baseName, stamp).arg(n).arg(suffix));
    return target;
}

// Makes `target` through `write`, which writes the file it is given and answers whether it
// could: the copy appears under its name only when whole. Returns false when it failed.
bool writeWhole(const QString& target, const std::function<bool(const QString& partial)>& write)
{
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy will not overwrite an existing file, so a .part left by an earlier failed run is
    // removed before writing.
    QFile::remove(partial);
    if (write(partial) && QFile::rename(partial, target))
        return true;
    QFile::remove(partial);
    return false;
}

} // namespace

QString makeSafetyCopy(const QString& databasePath, const QString& repairFolder)
{
    const QString baseName = QFileInfo(databasePath).completeBaseName();
    const QString suffix = QStringLiteral(".db");
    const QString target = newCopyPath(repairFolder, baseName, suffix);
    if (!writeWhole(target, [&](const QString& partial) { return QFile::copy(databasePath, partial); }))
        throw Error(QStringLiteral("The database %1 could not be copied to %2.")
                        .arg(QDir::toNativeSeparators(databasePath), QDir::toNativeSeparators(target)));
    // Pruning happens only after the new copy is in place, so a failed copy throws above and never
    // costs an older one.
    removeOldCopies(QDir(repairFolder), baseName, suffix);
    return target;
}

QString makeAgencySafetyCopy(const DbConnection& db, const QString& repairFolder)
{
    if (!db.onServer())
        return makeSafetyCopy(db.path(), repairFolder);
    const QString baseName = QStringLiteral("AgencyDB");
    const QString suffix = QStringLiteral(".pgdump");
    const QString target = newCopyPath(repairFolder, baseName, suffix);
    QString problem;
    if (!writeWhole(target, [&](const QString& partial) {
            // The dump's error text is kept for the message thrown below; an empty text means the
            // dump succeeded.
            problem = dumpServerDatabase(db.server(), partial);
            return problem.isEmpty();
        }))
        throw Error(QStringLiteral("The database %1 could not be copied to %2: %3")
                        .arg(db.path(), QDir::toNativeSeparators(target), problem));
    removeOldCopies(QDir(repairFolder), baseName, suffix);
    return target;
}

} // namespace dv
