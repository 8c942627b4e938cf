#pragma once

#include "backup/zip_archive.h"

#include <QList>
#include <QString>

namespace dv {

class AppEnvironment;

// The files a backup saves, each under its name relative to the application data
// directory: every visible file of DATA/ (not its sub-folders, not the database's
// journal), then Reports/DVreports.*, Reports/DVINVOrder and Reports/DVINVShip when
// they exist. Files that cannot be read are listed apart with their skip reason.
struct BackupFiles
{
    struct Skipped
    {
        QString entryName;
        int reason = 0;
    };
    QList<ZipSourceFile> files;
    QList<Skipped> skipped;

    static BackupFiles collect(const AppEnvironment& environment);
    qint64 totalBytes() const;
};

// The stored name of the agency database.
QString databaseEntryName();
// The stored name a restore accepts for an archive entry: "DATA/<file>" or
// "Reports/<file>" as the backup stores them; an older entry stored with its full
// folder path is known by its last folder and file name. Empty for an entry that
// must not be restored (a ".." part, or any other folder).
QString restorableEntryName(const QString& storedName);

} // namespace dv
