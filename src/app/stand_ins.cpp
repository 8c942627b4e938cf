#include "app/stand_ins.h"

#include "core/config_keys.h"

namespace dv {

StandInAutomaticBackup::StandInAutomaticBackup(const TZEBIniFile& config)
    : m_config(config), m_wasSetUp(!ConfigKeys::backupFolderAtStartup(config).isEmpty())
{
}

bool StandInAutomaticBackup::isDue(const QDateTime& now) const
{
    return sameSecondOfDay(now.time(), ConfigKeys::backupTime(m_config).time());
}

} // namespace dv
