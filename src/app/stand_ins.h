#pragma once

#include "core/app_context.h"
#include "core/automatic_backup.h"

namespace dv {

class IniFile;

// The automatic-backup settings read at start-up: whether "Backup Folder" was set,
// and the "Backup Time" the clock waits for. The backup subsystem replaces it with
// the object that also runs the backup; until then running it does nothing.
class StandInAutomaticBackup : public AutomaticBackup
{
public:
    explicit StandInAutomaticBackup(const IniFile& config);

    bool wasSetUp() const override { return m_wasSetUp; }
    bool isDue(const QDateTime& now) const override;
    void run() override {}

private:
    const IniFile& m_config;
    bool m_wasSetUp;
};

} // namespace dv
