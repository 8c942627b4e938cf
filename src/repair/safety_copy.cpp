#include "repair/safety_copy.h"

#include "core/clock.h"
#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dv {

namespace {

constexpr int keptCopies = 3;

void removeOldCopies(const QDir& folder, const QString& baseName)
{
    const QStringList copies =
        folder.entryList({baseName + QStringLiteral("-*.db")}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i + keptCopies < copies.size(); ++i)
        QFile::remove(folder.filePath(copies.at(i)));
}

} // namespace

QString makeSafetyCopy(const QString& databasePath, const QString& repairFolder)
{
    if (!QDir().mkpath(repairFolder))
        throw Error(QStringLiteral("The repair folder %1 cannot be made.")
                        .arg(QDir::toNativeSeparators(repairFolder)));
    const QDir folder(repairFolder);
    const QString baseName = QFileInfo(databasePath).completeBaseName();
    QString target = folder.filePath(
        QStringLiteral("%1-%2.db")
            .arg(baseName, Clock::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    // Two copies in the same second: the later one gets a number.
    for (int n = 2; QFile::exists(target); ++n)
        target = folder.filePath(
            QStringLiteral("%1-%2-%3.db")
                .arg(baseName, Clock::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))
                .arg(n));
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(databasePath, partial) || !QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw Error(QStringLiteral("The database %1 could not be copied to %2.")
                        .arg(QDir::toNativeSeparators(databasePath), QDir::toNativeSeparators(target)));
    }
    removeOldCopies(folder, baseName);
    return target;
}

} // namespace dv
