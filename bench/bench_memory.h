#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace dv::bench {

// The process's memory figure `key` ("VmRSS", "VmHWM") from /proc/self/status, in kB
// (Linux); -1 when it cannot be read.
inline qlonglong memoryKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(status.readAll());
    const auto match =
        QRegularExpression(QStringLiteral("%1:\\s+(\\d+)").arg(QLatin1String(key))).match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// Starts the peak (VmHWM) again from the memory in use now.
inline void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace dv::bench
