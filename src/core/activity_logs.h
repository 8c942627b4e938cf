#pragma once

#include <QFile>
#include <QString>

namespace dv {

class Prompter;

// The activity logs, known by number: 0 the list of backup archives (no file),
// 1 "Restore Log", 2 "Daily Log", 3 "Error Log" (the file the error handler writes).
// At most one log is open at a time.
class ActivityLogs
{
public:
    enum Number { Backups = 0, Restore = 1, Daily = 2, ErrorLog = 3 };

    ActivityLogs(const QString& logsFolder, Prompter& prompter);

    static QString title(int number);
    // The log's file, or an empty text for 0.
    QString fileName(int number) const;
    // The error log's file name inside the logs folder (shared with the error handler).
    static QString errorLogName() { return QStringLiteral("Error.log"); }

    // Opens log 1, 2 or 3 for appending. False when a log is already open, or when
    // the file cannot be opened ("Can't Create/Open Log File" is shown then).
    bool openLog(int number);
    void closeLog();
    bool isOpen() const { return m_file.isOpen(); }
    void writeLine(const QString& text);
    // Writes "MM/dd/yyyy HH:mm:ss: " + text.
    void writeStamped(const QString& text);

private:
    QString m_logsFolder;
    Prompter& m_prompter;
    QFile m_file;
};

} // namespace dv
