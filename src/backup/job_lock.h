#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

namespace dv {

class AppEnvironment;

// The lock a backup or restore holds in its work folder under TEMP while it runs, so that
// the next start tells the leftovers of a killed job (a database copy, a staged restore,
// a partial archive) from the work of a job that still runs.
class JobLock
{
public:
    // Takes the lock of `folder` (which must exist); held() is false when a running job
    // holds it already.
    explicit JobLock(const QString& folder);
    bool held() const { return m_held; }
    // Notes the archive a backup writes: the zip kit writes it beside its target under a
    // temporary name first, which a kill leaves behind.
    void noteArchive(const QString& archivePath) const;

    static QString lockName() { return QStringLiteral("job.lock"); }

private:
    QLockFile m_lock;
    QString m_folder;
    bool m_held = false;
};

// At start-up: removes the work folders of backups and restores (TEMP/backup-*,
// TEMP/restore) whose job no longer runs, with the partial archive each noted. A folder
// whose lock a running job holds is left, and so is the staging of a restore that the
// next start must still finish. Returns one line per folder or file removed.
QStringList removeStaleJobLeftovers(const AppEnvironment& environment);

} // namespace dv
