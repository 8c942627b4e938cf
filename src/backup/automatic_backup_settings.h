#pragma once

#include <QDateTime>
#include <QString>

namespace dv {

class IniFile;

// A time of day as the "Automatic Backup" dialog shows it: hour 1 to 12, minute and
// AM or PM. Midnight is 12 AM, noon 12 PM; seconds are dropped.
struct ClockFace
{
    int hour = 12;
    int minute = 0;
    bool pm = false;

    bool operator==(const ClockFace&) const = default;
};

ClockFace clockFaceOf(const QTime& time);
QTime timeOfClockFace(const ClockFace& face);

// The three settings of the automatic backup, as the dialog edits them.
struct AutomaticBackupSettings
{
    QString folder;
    QString prefix;
    ClockFace time;
};

// Reads the settings: "Backup Folder" (`archiveFolder` when missing; the folder is
// made, so that it exists from then on), "Backup File Prefix" and the time of day of
// "Backup Time".
AutomaticBackupSettings readAutomaticBackupSettings(const IniFile& config, const QString& archiveFolder);

// Stores the settings as typed; "Backup Time" gets today's date from the Clock and
// the chosen time with no seconds.
void writeAutomaticBackupSettings(IniFile& config, const AutomaticBackupSettings& settings);

} // namespace dv
