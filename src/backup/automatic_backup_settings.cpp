/*
 * Converts between QTime and the 12-hour ClockFace, and reads or writes the automatic-backup
 * folder, prefix and time through config_keys.
 */
#include "backup/automatic_backup_settings.h"

#include "core/clock.h"
#include "core/config_keys.h"

#include <QDir>

namespace dv {

ClockFace clockFaceOf(const QTime& time)
{
    const int hour = time.hour();
    // Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return {shown, time.minute(), hour >= 12};
}

QTime timeOfClockFace(const ClockFace& face)
{
    // The reverse mapping: 12 AM gives 0, 12 PM gives 12, 7 PM gives 19; seconds are always 0.
    const int hour = face.hour % 12 + (face.pm ? 12 : 0);
    return QTime(hour, face.minute, 0);
}

AutomaticBackupSettings readAutomaticBackupSettings(const IniFile& config, const QString& archiveFolder)
{
    AutomaticBackupSettings settings;
    settings.folder = config_keys::backupFolder(config, archiveFolder);
    // An empty folder setting makes no folder.
    if (!settings.folder.isEmpty())
        QDir().mkpath(settings.folder);
    settings.prefix = config_keys::backupFilePrefix(config);
    settings.time = clockFaceOf(config_keys::backupTime(config).time());
    return settings;
}

void writeAutomaticBackupSettings(IniFile& config, const AutomaticBackupSettings& settings)
{
    config_keys::setBackupFolder(config, settings.folder);
    config_keys::setBackupFilePrefix(config, settings.prefix);
    config_keys::setBackupTime(config,
                               QDateTime(Clock::currentDateTime().date(), timeOfClockFace(settings.time)));
}

} // namespace dv
