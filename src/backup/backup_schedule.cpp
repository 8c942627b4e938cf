/*
 * Decides when the automatic backup is due, from the stored time of day, the start of the last
 * completed run and the earliest retry, and runs it through the given callable. isDue only reads
 * this state, while run and settingsChanged move it forward. automaticArchivePath builds a
 * time-stamped archive name.
 */
#include "backup/backup_schedule.h"

#include "core/clock.h"
#include "core/config_keys.h"

#include <algorithm>

namespace dv {

BackupSchedule::BackupSchedule(const IniFile& config, std::function<bool()> runBackup)
    : m_config(config), m_runBackup(std::move(runBackup)),
      m_wasSetUp(!config_keys::backupFolderAtStartup(config).isEmpty()), m_lastRun(Clock::currentDateTime())
{
}

bool BackupSchedule::isDue(const QDateTime& now) const
{
    if (!config_keys::backupTimeIsSet(m_config) || (m_nextTry.isValid() && now < m_nextTry))
        return false;
    const QTime at = config_keys::backupTime(m_config).time();
    // Only hours, minutes and seconds are kept, so milliseconds of the stored time never push the
    // due moment later.
    const QDateTime today(now.date(), QTime(at.hour(), at.minute(), at.second()));
    return now >= today && m_lastRun < today;
}

void BackupSchedule::run()
{
    const QDateTime started = Clock::currentDateTime();
    // An empty callable counts as a successful run.
    if (m_runBackup && !m_runBackup()) {
        m_nextTry = started.addSecs(retrySeconds);
        return;
    }
    m_nextTry = {};
    m_lastRun = started;
}

void BackupSchedule::settingsChanged(const QDateTime& now)
{
    m_nextTry = {};
    // Taking the later time means that moving the backup time to a moment already passed today
    // does not start a backup at once.
    m_lastRun = std::max(m_lastRun, now);
}

QString automaticArchivePath(const QString& folder, const QString& prefix, const QDateTime& now)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // Minutes are the finest unit, so two runs in the same minute get the same name.
    return path + prefix + now.toString(QStringLiteral("yyyyMMdd-HHmm")) + QStringLiteral(".Zip");
}

} // namespace dv
