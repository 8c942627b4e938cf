#include "core/config_keys.h"

#include "core/clock.h"
#include "core/ini_file.h"

namespace dv::ConfigKeys {

namespace {
const QString kUserId = QStringLiteral("UserID");
const QString kBackupFolder = QStringLiteral("Backup Folder");
const QString kBackupPrefix = QStringLiteral("Backup File Prefix");
const QString kBackupTime = QStringLiteral("Backup Time");
} // namespace

QString userId(const TZEBIniFile& store)
{
    return store.Read(kUserId, IniValueKind::Text, QString()).toString();
}

void setUserId(TZEBIniFile& store, const QString& id)
{
    store.Write(kUserId, id);
}

QString backupFolder(const TZEBIniFile& store, const QString& programDirectory)
{
    return store.Read(kBackupFolder, IniValueKind::Text, programDirectory + QStringLiteral("Archive/"))
        .toString();
}

QString backupFolderAtStartup(const TZEBIniFile& store)
{
    return store.Read(kBackupFolder, IniValueKind::Text, QString()).toString();
}

void setBackupFolder(TZEBIniFile& store, const QString& folder)
{
    store.Write(kBackupFolder, folder);
}

QString backupFilePrefix(const TZEBIniFile& store)
{
    return store.Read(kBackupPrefix, IniValueKind::Text, QStringLiteral("AutoBackup")).toString();
}

void setBackupFilePrefix(TZEBIniFile& store, const QString& prefix)
{
    store.Write(kBackupPrefix, prefix);
}

QDateTime backupTime(const TZEBIniFile& store)
{
    const QDateTime sixHoursOn = Clock::currentDateTime().addSecs(6 * 60 * 60);
    return store.Read(kBackupTime, IniValueKind::DateTime, sixHoursOn).toDateTime();
}

void setBackupTime(TZEBIniFile& store, const QDateTime& time)
{
    store.Write(kBackupTime, time, QString(), IniValueKind::DateTime);
}

} // namespace dv::ConfigKeys
