/*
 * Gathers the files a backup archives and maps stored archive names back to names a restore may
 * write. collect walks DATA and then Reports, and addFile sorts each file into the readable list
 * or the skipped list with a backup_status reason. restorableEntryName applies the same folder and
 * journal rules to names read from an archive.
 */
#include "backup/backup_files.h"

#include "backup/backup_status.h"
#include "core/app_environment.h"

#include <QDir>
#include <QFileInfo>

namespace dv {

namespace {

const QString kData = QStringLiteral("DATA");
const QString kReports = QStringLiteral("Reports");

bool isJournal(const QString& fileName)
{
    // SQLite's side files; they are never archived or restored, because the database itself goes
    // in as a snapshot or dump.
    return fileName.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive) ||
           fileName.endsWith(QStringLiteral("-wal"), Qt::CaseInsensitive) ||
           fileName.endsWith(QStringLiteral("-shm"), Qt::CaseInsensitive);
}

bool isArchivedReport(const QString& fileName)
{
    return fileName.startsWith(QStringLiteral("DVreports."), Qt::CaseInsensitive) ||
           fileName.compare(QStringLiteral("DVINVOrder"), Qt::CaseInsensitive) == 0 ||
           fileName.compare(QStringLiteral("DVINVShip"), Qt::CaseInsensitive) == 0;
}

void addFile(BackupFiles& list, const QFileInfo& info, const QString& folder)
{
    // Entry names always use '/', whatever the platform's separator.
    const QString entry = folder + QLatin1Char('/') + info.fileName();
    if (!info.exists())
        list.skipped.append({entry, backup_status::FileNotFound});
    else if (!info.isReadable())
        list.skipped.append({entry, backup_status::CannotOpen});
    else
        list.files.append({info.absoluteFilePath(), entry, info.size()});
}

} // namespace

QString databaseEntryName()
{
    return QStringLiteral("DATA/AgencyDB.db");
}

BackupFiles BackupFiles::collect(const AppEnvironment& environment)
{
    BackupFiles list;
    // Only plain, visible files of DATA itself, in name order.
    const QFileInfoList data = QDir(environment.dataFolder()).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : data)
        if (!isJournal(info.fileName()))
            addFile(list, info, kData);
    QFileInfoList reports = QDir(environment.reportsFolder())
                                .entryInfoList({QStringLiteral("DVreports.*")}, QDir::Files, QDir::Name);
    // The path is the folder joined directly to the name, so it is right only when reportsFolder()
    // ends with a separator. A missing order or ship file is simply left out, not counted as
    // skipped.
    for (const QString& name : {QStringLiteral("DVINVOrder"), QStringLiteral("DVINVShip")})
        if (QFileInfo info(environment.reportsFolder() + name); info.isFile())
            reports.append(info);
    for (const QFileInfo& info : reports)
        addFile(list, info, kReports);
    return list;
}

qint64 BackupFiles::totalBytes() const
{
    qint64 total = 0;
    for (const ZipSourceFile& f : files)
        total += f.size;
    return total;
}

QString restorableEntryName(const QString& storedName)
{
    QString name = storedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Backslashes were turned into slashes first, so "C:\Agency\DATA\AgencyDB.db" splits into four
    // parts and yields "DATA/AgencyDB.db"; a bare "x.db" has one part and is refused.
    if (parts.size() < 2 || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral(".")))
        return {};
    const QString folder = parts.at(parts.size() - 2);
    const QString file = parts.last();
    // The folder matches in any case, but the result always uses the canonical "DATA" or "Reports"
    // spelling.
    if (folder.compare(kData, Qt::CaseInsensitive) == 0 && !isJournal(file))
        return kData + QLatin1Char('/') + file;
    if (folder.compare(kReports, Qt::CaseInsensitive) == 0 && isArchivedReport(file))
        return kReports + QLatin1Char('/') + file;
    return {};
}

} // namespace dv
