#include "core/file_utils.h"

#include "core/clock.h"
#include "core/prompter.h"

#include <QDir>

namespace dv {

void forceFolder(const QString& path, Prompter& prompter)
{
    if (path.isEmpty()) {
        prompter.error(QStringLiteral("Unable to create directory ") + path);
        return;
    }
    if (path.size() < 3 || QDir(path).exists())
        return;
    QDir().mkpath(path);
}

QString parentFolder(const QString& path)
{
    QString p = path;
    if (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype last = p.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        return path;
    return p.left(last + 1);
}

QString withTrailingSlash(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString timeStampedName(const QString& fileName)
{
    return fileName + QLatin1Char('.') +
           Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd.HH-mm-ss")) + QLatin1Char('~');
}

} // namespace dv
