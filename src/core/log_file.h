#pragma once

#include <QString>
#include <memory>

namespace dv {

// Appends lines to one log file, opening and closing it for every line.
// The error log is one instance; the shipping, packing-list and host-transfer
// screens keep instances of their own for their files.
class LogFile
{
public:
    // Defaults: the program file's name with ".LOG", in the program directory, time-stamped.
    explicit LogFile(const QString& programDirectory);
    // The log `fileName` in `folder` (the logs folder, for the program's own logs).
    static std::unique_ptr<LogFile> inFolder(const QString& folder, const QString& fileName,
                                             bool timeStamped);

    void setFileName(const QString& name) { m_fileName = name; }
    void setFolder(const QString& folder) { m_folder = folder; }
    void setTimeStamped(bool on) { m_timeStamped = on; }

    QString filePath() const;
    // Appends `text` as one line, behind "MM/dd/yyyy HH:mm:ss " when time-stamped.
    // Throws dv::Error when the file cannot be written.
    void add(const QString& text) const;

private:
    QString m_fileName;
    QString m_folder;
    bool m_timeStamped = true;
};

// The one form of a log time stamp: "MM/dd/yyyy HH:mm:ss".
QString logTimeStamp();

} // namespace dv
