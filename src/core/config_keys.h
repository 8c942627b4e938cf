#pragma once

#include <QDateTime>
#include <QString>

namespace dv {

class IniFile;

// The four keys of section "APPLICATION" with their defaults. Every reader of a
// key goes through here so that each default is written once.
namespace config_keys {

// "UserID": the signed-in clerk; empty when nobody is signed in.
QString userId(const IniFile& store);
void setUserId(IniFile& store, const QString& id);

// "Backup Folder" read for use: `archiveFolder` (Archive/ under the application data
// directory, which the program can write to) when missing.
QString backupFolder(const IniFile& store, const QString& archiveFolder);
// "Backup Folder" read at start-up: empty when missing, meaning the automatic
// backup has never been set up.
QString backupFolderAtStartup(const IniFile& store);
void setBackupFolder(IniFile& store, const QString& folder);

// "Backup File Prefix": "AutoBackup" when missing.
QString backupFilePrefix(const IniFile& store);
void setBackupFilePrefix(IniFile& store, const QString& prefix);

// "Backup Time": only its time of day matters; six hours from now when missing.
QDateTime backupTime(const IniFile& store);
// Whether "Backup Time" has been stored (the default above moves with the clock).
bool backupTimeIsSet(const IniFile& store);
void setBackupTime(IniFile& store, const QDateTime& time);

} // namespace config_keys
} // namespace dv
