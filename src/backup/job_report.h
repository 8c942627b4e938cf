#pragma once

#include <QString>
#include <QStringList>

namespace dv {

class ActivityLogs;
class Prompter;

// The outcome of a backup or a restore, as the backup history log and (when a clerk
// started the job) a message show it. The log is opened for the job's whole length;
// when it cannot be opened the job still runs, unlogged.
class JobReport
{
public:
    JobReport(ActivityLogs& logs, Prompter& prompter, bool interactive);
    ~JobReport();
    JobReport(const JobReport&) = delete;
    JobReport& operator=(const JobReport&) = delete;

    // "Skipping file: "name" reason", without a time stamp.
    void skipped(const QString& fileName, int reason);
    // A line saying what went wrong, logged before the outcome line.
    void detail(const QString& text);
    // A line the clerk must read too (why a restore was refused, what the books check
    // found): logged before the outcome line and shown under it.
    void shownDetail(const QString& text);
    // The failure ("... Failed (Status = n)") or success line, stamped, and its message
    // with the details under it.
    void finish(bool success, const QString& successText, const QString& failureText);

private:
    ActivityLogs& m_logs;
    Prompter& m_prompter;
    bool m_interactive;
    bool m_logOpen;
    QStringList m_details;
};

} // namespace dv
