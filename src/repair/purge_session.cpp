/*
 * Prepares a purge and undoes part of it when the object dies. The constructor clears the
 * temporary files. When the series table is open, it also closes the inventory and dealer tables.
 * It then makes the safety copy and recounts groups, then series. The destructor reopens whatever
 * was closed.
 */
#include "repair/purge_session.h"

#include "database/data_module.h"
#include "repair/purge.h"
#include "repair/safety_copy.h"

namespace dv {

PurgeSession::PurgeSession(DataModule& dm, const QString& temporaryFolder, const QString& repairFolder,
                           const QDate& today)
    : m_dm(dm), m_reopen(dm.series().isOpen())
{
    clearTemporaryFiles(temporaryFolder);
    if (m_reopen) {
        m_dm.closeInventoryTables();
        m_dm.closeDealerTables();
    }
    try {
        m_safetyCopy = makeAgencySafetyCopy(m_dm.connection(), repairFolder);
        const RecountStamp stamp{today, m_dm.clerk()};
        m_groupsRecounted = recountGroups(m_dm.connection(), stamp);
        m_seriesRecounted = recountSeries(m_dm.connection(), stamp);
    } catch (...) {
        // A constructor that throws runs no destructor, so the tables are reopened here before the
        // error goes on.
        reopenTables();
        throw;
    }
}

PurgeSession::~PurgeSession()
{
    reopenTables();
}

void PurgeSession::reopenTables()
{
    if (!m_reopen)
        return;
    // The flag is cleared before reopening, so any later call does nothing; the dealer tables open
    // first, the reverse of the closing order.
    m_reopen = false;
    m_dm.openDealerTables();
    m_dm.openInventoryTables();
}

} // namespace dv
