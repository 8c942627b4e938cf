/*
 * Reports a backup or restore job. Each line goes to the activity log opened at construction, and
 * shown details are also kept for the final message. finish writes the stamped outcome and, for an
 * interactive job, shows it with the details beneath.
 */
#include "backup/job_report.h"

#include "backup/backup_status.h"
#include "core/activity_logs.h"
#include "core/prompter.h"

namespace dv {

JobReport::JobReport(ActivityLogs& logs, Prompter& prompter, bool interactive)
    : m_logs(logs), m_prompter(prompter), m_interactive(interactive),
      m_logOpen(logs.openLog(ActivityLogs::Restore))
{
}

JobReport::~JobReport()
{
    // The log is closed only if it was opened.
    if (m_logOpen)
        m_logs.closeLog();
}

void JobReport::skipped(const QString& fileName, int reason)
{
    if (m_logOpen)
        m_logs.writeLine(
            QStringLiteral("Skipping file: \"%1\" %2").arg(fileName, backup_status::skipReasonText(reason)));
}

void JobReport::detail(const QString& text)
{
    // Empty lines are neither logged nor kept, so callers may pass texts that may be empty.
    if (m_logOpen && !text.isEmpty())
        m_logs.writeLine(text);
}

void JobReport::shownDetail(const QString& text)
{
    if (!text.isEmpty())
        m_details.append(text);
    detail(text);
}

void JobReport::finish(bool success, const QString& successText, const QString& failureText)
{
    const QString& outcome = success ? successText : failureText;
    if (m_logOpen)
        m_logs.writeStamped(outcome);
    if (!m_interactive)
        return;
    // The outcome comes first, then each detail in the order given, separated by carriage returns.
    const QString text = QStringList(QStringList{outcome} + m_details).join(QLatin1Char('\r'));
    if (success)
        m_prompter.information(text);
    else
        m_prompter.warning(text);
}

} // namespace dv
