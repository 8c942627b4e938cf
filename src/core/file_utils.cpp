/*
 * Path and folder helpers. forceFolder and createFolders make directories, the first quietly and
 * the second returning the system's reason. The rest build folder and backup names by text alone,
 * without touching the disk.
 */
#include "core/file_utils.h"

#include "core/clock.h"
#include "core/prompter.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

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

QString createFolders(const QString& path)
{
    QString prefix;
    const QStringList parts =
        QDir::cleanPath(QDir(path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        prefix += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(prefix);
        // Each prefix of the absolute path is tried in turn, e.g. /a, then /a/b, then /a/b/c; 0777
        // leaves the real bits to the umask.
        if (::mkdir(name.constData(), 0777) == 0)
            continue;
        int error = errno;
        struct stat info = {};
        // EEXIST is accepted only when the entry is a directory; a plain file in the way reports
        // the text of ENOTDIR instead.
        if (error == EEXIST) {
            if (::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode))
                continue;
            error = ENOTDIR;
        }
        return QString::fromLocal8Bit(std::strerror(error));
    }
    return QString();
}

QString parentFolder(const QString& path)
{
    QString p = path;
    if (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype last = p.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        return path;
    // Example: "/data/Archive/" loses its trailing slash and is cut after the last "/", giving
    // "/data/".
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
