#pragma once

#include <QString>

namespace dv {

// Appends lines to one log file, opening and closing it for every line.
// The error log is one instance; the shipping, packing-list and host-transfer
// screens keep instances of their own for their files.
class TAutoLog
{
public:
    // Defaults: the program file's name with ".LOG", in the program directory, time-stamped.
    explicit TAutoLog(const QString& programDirectory);

    QString LogFileName;
    QString LogFilePath;
    bool TimeStamp = true;

    QString filePath() const;
    // Appends `text` as one line, behind "MM/dd/yyyy HH:mm:ss " when TimeStamp is on.
    // Throws dv::Error when the file cannot be written.
    void Add(const QString& text) const;
};

// The one form of a log time stamp: "MM/dd/yyyy HH:mm:ss".
QString logTimeStamp();

} // namespace dv
