#pragma once

#include <QDateTime>
#include <QString>

namespace dv {

class TZEBIniFile;

// The four keys of section "APPLICATION" with their defaults. Every reader of a
// key goes through here so that each default is written once.
namespace ConfigKeys {

// "UserID": the signed-in clerk; empty when nobody is signed in.
QString userId(const TZEBIniFile& store);
void setUserId(TZEBIniFile& store, const QString& id);

// "Backup Folder" read for use: the program directory + "Archive/" when missing.
QString backupFolder(const TZEBIniFile& store, const QString& programDirectory);
// "Backup Folder" read at start-up: empty when missing, meaning the automatic
// backup has never been set up.
QString backupFolderAtStartup(const TZEBIniFile& store);
void setBackupFolder(TZEBIniFile& store, const QString& folder);

// "Backup File Prefix": "AutoBackup" when missing.
QString backupFilePrefix(const TZEBIniFile& store);
void setBackupFilePrefix(TZEBIniFile& store, const QString& prefix);

// "Backup Time": only its time of day matters; six hours from now when missing.
QDateTime backupTime(const TZEBIniFile& store);
void setBackupTime(TZEBIniFile& store, const QDateTime& time);

} // namespace ConfigKeys
} // namespace dv
