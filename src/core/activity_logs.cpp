/*
 * Opens one numbered log at a time for appending and writes lines to it, with file names inside
 * the logs folder given at construction. openLog() must succeed before writeLine() or
 * writeStamped() write anything, and closeLog() frees the slot for another log.
 */
#include "core/activity_logs.h"

#include "core/file_utils.h"
#include "core/log_file.h"
#include "core/prompter.h"

namespace dv {

ActivityLogs::ActivityLogs(const QString& logsFolder, Prompter& prompter)
    : m_logsFolder(withTrailingSlash(logsFolder)), m_prompter(prompter)
{
}

QString ActivityLogs::title(int number)
{
    switch (number) {
    case Backups:
        return QStringLiteral("Backups.Zip");
    case Restore:
        return QStringLiteral("Restore Log");
    case Daily:
        return QStringLiteral("Daily Log");
    case ErrorLog:
        return QStringLiteral("Error Log");
    default:
        return QString();
    }
}

QString ActivityLogs::fileName(int number) const
{
    switch (number) {
    case Restore:
        return m_logsFolder + QStringLiteral("Restore.Log");
    case Daily:
        return m_logsFolder + QStringLiteral("OvrNight.Log");
    case ErrorLog:
        return m_logsFolder + errorLogName();
    default:
        return QString();
    }
}

bool ActivityLogs::openLog(int number)
{
    // A second open is refused without any message, and the log already open stays open.
    if (m_file.isOpen())
        return false;
    m_file.setFileName(fileName(number));
    // Log 0 and unknown numbers have an empty file name, so they fail here and show the same
    // message as a file that cannot be opened.
    if (m_file.fileName().isEmpty() ||
        !m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        m_prompter.information(QStringLiteral("Can't Create/Open Log File"));
        return false;
    }
    return true;
}

void ActivityLogs::closeLog()
{
    m_file.close();
}

void ActivityLogs::writeLine(const QString& text)
{
    // Lines written while no log is open are dropped without notice.
    if (!m_file.isOpen())
        return;
    m_file.write(text.toUtf8() + '\n');
    // Flushed after each line so the text is handed to the file even if closeLog() is never
    // reached.
    m_file.flush();
}

void ActivityLogs::writeStamped(const QString& text)
{
    writeLine(logTimeStamp() + QStringLiteral(": ") + text);
}

} // namespace dv
