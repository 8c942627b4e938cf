/*
 * Appends single lines to a log file, reopening the file in append mode on each call so that no
 * handle is held between writes. The constructor sets defaults that the setters can change, and
 * inFolder bundles the constructor with two setters. Time stamps come from the Clock rather than
 * straight from the system time.
 */
#include "core/log_file.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/file_utils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace dv {

QString logTimeStamp()
{
    return Clock::currentDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

// completeBaseName keeps everything before the last dot, so a program file "/opt/x/dvtag" gives
// the default name "dvtag.LOG".
LogFile::LogFile(const QString& programDirectory)
    : m_fileName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                 QStringLiteral(".LOG")),
      m_folder(programDirectory)
{
}

std::unique_ptr<LogFile> LogFile::inFolder(const QString& folder, const QString& fileName, bool timeStamped)
{
    auto log = std::make_unique<LogFile>(folder);
    log->setFileName(fileName);
    log->setTimeStamped(timeStamped);
    return log;
}

QString LogFile::filePath() const
{
    return withTrailingSlash(m_folder) + m_fileName;
}

void LogFile::add(const QString& text) const
{
    QFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw Error(QStringLiteral("Can't write log file %1: %2").arg(filePath(), file.errorString()));
    const QString line = m_timeStamped ? logTimeStamp() + QLatin1Char(' ') + text : text;
    const QByteArray data = line.toUtf8() + '\n';
    // A short write or a failed flush also counts as a failure, so a full disk raises Error
    // instead of quietly losing the line.
    if (file.write(data) != data.size() || !file.flush())
        throw Error(QStringLiteral("Can't write log file %1: %2").arg(filePath(), file.errorString()));
}

} // namespace dv
