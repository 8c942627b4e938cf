#pragma once

#include <QDate>
#include <QString>

namespace dv {

class DataModule;

// The steps of "&Purge" before its screen shows, undone in part when it ends: clears the
// program's temporary files, closes the dealer and inventory tables when they are open, keeps a
// safety copy of the database in the repair folder and recounts groups and series (stamped with
// `today` and the clerk signed in). The tables open again when the session ends, however it
// ends. Throws dv::Error (the tables open again first).
class PurgeSession
{
public:
    PurgeSession(DataModule& dm, const QString& temporaryFolder, const QString& repairFolder,
                 const QDate& today);
    ~PurgeSession();
    PurgeSession(const PurgeSession&) = delete;
    PurgeSession& operator=(const PurgeSession&) = delete;

    int groupsRecounted() const { return m_groupsRecounted; }
    int seriesRecounted() const { return m_seriesRecounted; }
    QString safetyCopy() const { return m_safetyCopy; }

private:
    void reopenTables();

    DataModule& m_dm;
    bool m_reopen = false;
    int m_groupsRecounted = 0, m_seriesRecounted = 0;
    QString m_safetyCopy;
};

} // namespace dv
