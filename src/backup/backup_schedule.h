#pragma once

#include "core/automatic_backup.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace dv {

class IniFile;

// The automatic backup's schedule: due when the clock reaches the time of day of
// "Backup Time", or at the first tick after it the same day when that second was
// missed while the program was busy, and only when no automatic backup has run since
// that time (times before the program started are not caught up). Nothing is due
// while "Backup Time" has never been stored.
//
// `runBackup` runs the backup; it returns false when the backup could not be run
// then: it counts as not run and is tried again a minute later, the same day.
class BackupSchedule : public AutomaticBackup
{
public:
    BackupSchedule(const IniFile& config, std::function<bool()> runBackup);

    bool wasSetUp() const override { return m_wasSetUp; }
    bool isDue(const QDateTime& now) const override;
    void run() override;
    void settingsChanged(const QDateTime& now) override;

    static constexpr int retrySeconds = 60;

private:
    const IniFile& m_config;
    std::function<bool()> m_runBackup;
    bool m_wasSetUp;
    QDateTime m_lastRun;
    QDateTime m_nextTry;
};

// The archive name of an automatic backup at `now`: folder + prefix +
// "yyyymmdd-hhnn" + ".Zip".
QString automaticArchivePath(const QString& folder, const QString& prefix, const QDateTime& now);

} // namespace dv
