/*
 * Reads and writes the configuration file's user ID and automatic-backup entries through IniFile,
 * each getter supplying its own default when the key is absent.
 */
#include "core/config_keys.h"

#include "core/clock.h"
#include "core/ini_file.h"

namespace dv::config_keys {

namespace {
const QString kUserId = QStringLiteral("UserID");
const QString kBackupFolder = QStringLiteral("Backup Folder");
const QString kBackupPrefix = QStringLiteral("Backup File Prefix");
const QString kBackupTime = QStringLiteral("Backup Time");
} // namespace

QString userId(const IniFile& store)
{
    return store.read(kUserId, IniValueKind::Text, QString()).toString();
}

void setUserId(IniFile& store, const QString& id)
{
    store.write(kUserId, id);
}

QString backupFolder(const IniFile& store, const QString& archiveFolder)
{
    // Falls back to the given archive folder, whereas backupFolderAtStartup() falls back to empty
    // so that a missing entry can be told apart from a set one.
    return store.read(kBackupFolder, IniValueKind::Text, archiveFolder).toString();
}

QString backupFolderAtStartup(const IniFile& store)
{
    return store.read(kBackupFolder, IniValueKind::Text, QString()).toString();
}

void setBackupFolder(IniFile& store, const QString& folder)
{
    store.write(kBackupFolder, folder);
}

QString backupFilePrefix(const IniFile& store)
{
    return store.read(kBackupPrefix, IniValueKind::Text, QStringLiteral("AutoBackup")).toString();
}

void setBackupFilePrefix(IniFile& store, const QString& prefix)
{
    store.write(kBackupPrefix, prefix);
}

QDateTime backupTime(const IniFile& store)
{
    // With no stored time the default is six hours after the clock's now, so each call on an unset
    // key gives a later time; with a fixed clock at 09:00 it is 15:00.
    const QDateTime sixHoursOn = Clock::currentDateTime().addSecs(6 * 60 * 60);
    return store.read(kBackupTime, IniValueKind::DateTime, sixHoursOn).toDateTime();
}

bool backupTimeIsSet(const IniFile& store)
{
    // The invalid default turns a missing entry into false.
    return store.read(kBackupTime, IniValueKind::DateTime, QDateTime()).toDateTime().isValid();
}

void setBackupTime(IniFile& store, const QDateTime& time)
{
    store.write(kBackupTime, time, QString(), IniValueKind::DateTime);
}

} // namespace dv::config_keys
