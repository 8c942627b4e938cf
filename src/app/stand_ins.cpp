/*
 * Answers the automatic-backup questions from the configuration: whether a start-up backup folder
 * was set, and when a backup is due.
 */
#include "app/stand_ins.h"

#include "core/config_keys.h"

namespace dv {

StandInAutomaticBackup::StandInAutomaticBackup(const IniFile& config)
    : m_config(config), m_wasSetUp(!config_keys::backupFolderAtStartup(config).isEmpty())
{
}

bool StandInAutomaticBackup::isDue(const QDateTime& now) const
{
    return sameSecondOfDay(now.time(), config_keys::backupTime(m_config).time());
}

} // namespace dv
