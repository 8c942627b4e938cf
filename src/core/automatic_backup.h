#pragma once

#include <QDateTime>
#include <QTime>

namespace dv {

// The automatic backup as the main window sees it: the settings object made at
// start-up tells whether the backup was ever set up and when it is due, and runs it.
// The backup subsystem implements it.
class AutomaticBackup
{
public:
    virtual ~AutomaticBackup() = default;

    // Whether "Backup Folder" held a folder when the program started.
    virtual bool wasSetUp() const = 0;
    // Whether the clock tick at `now` starts the backup. Asked only while no backup runs.
    virtual bool isDue(const QDateTime& now) const = 0;
    // Runs the automatic backup, asking nobody; the caller signs the clerk out after it.
    virtual void run() = 0;
    // The settings were changed at `now`: a backup time already past today is not
    // caught up (it counts from the change), and a pending retry is dropped.
    virtual void settingsChanged(const QDateTime& now) { (void)now; }
};

// The clock's test: the time of day and the backup time agree to the second
// (both formatted as "hhmmss").
bool sameSecondOfDay(const QTime& a, const QTime& b);

} // namespace dv
