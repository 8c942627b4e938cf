/*
 * Implements the crash suite's recording prompter and its agency, which builds an environment,
 * configuration and detail log around one folder and opens the data module on demand.
 */
#include "crash/crash_agency.h"

#include "backup/restore_job.h"
#include "core/config_keys.h"
#include "core/errors.h"
#include "dealers/order_import.h"
#include "dealers/packing_lists.h"
#include "dealers/shipping.h"
#include "host/inventory_batch.h"

#include <cstdio>

namespace dv::crash {

void RecordingPrompter::keep(const QString& kind, const QString& text, bool refusal)
{
    m_shown.append(kind + text);
    // Sticky: once an error or warning is kept, refused() stays true for the prompter's life.
    m_refused = m_refused || refusal;
    // Copies the text before replacing carriage returns, so the kept entry keeps them and only the
    // echo is flattened to one line.
    std::fprintf(stderr, "%s\n",
                 qPrintable(kind + QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
}

// m_prompter is declared before m_environment, so it is already built when the environment
// receives it.
CrashAgency::CrashAgency(const QString& programDirectory, const QString& folder)
    : m_environment(programDirectory, folder, m_prompter), m_config(m_environment.configFilePath())
{
    config_keys::setUserId(m_config, QStringLiteral("CRASHT"));
    m_detailLog = openDetailErrorLog(m_environment.logsFolder());
}

void CrashAgency::openDatabase()
{
    // A second call builds a fresh data module and drops the one before.
    m_dm = std::make_unique<DataModule>(m_environment, m_config);
    if (!m_dm->openDealerTables() || !m_dm->openInventoryTables())
        throw Error(QStringLiteral("The tables could not be opened."));
    m_dm->groupItems().open();
}

void finishPendingSteps(CrashAgency& agency)
{
    finishPendingRestore(agency.environment());
    agency.openDatabase();
    finishPendingOrderImport(agency.dm(), agency.environment().reportsFolder());
    finishPendingShipments(agency.dm(), agency.environment().reportsFolder());
    finishPendingBatchExceptions(agency.dm(), agency.environment().logsFolder());
}

} // namespace dv::crash
