/*
 * Turns host file names into paths in the reports folder, sets applied files aside under
 * time-stamped names, writes and reads host files whole, and splits their bytes into record lines.
 * hostFilePath refuses anything but one plain file name; setAsideHostFile builds on core's
 * timeStampedName and tries numbered names until a rename succeeds.
 */
#include "host/host_file_names.h"

#include "core/atomic_file.h"
#include "core/data_folder_access.h"
#include "core/errors.h"
#include "core/file_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dv {

namespace {

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// The stamped name with `mark` and, from the second try on, the try's number.
QString stampedName(const QString& stamped, const QString& mark, int attempt)
{
    QString name = stamped;
    // Expects `stamped` to end in "~": with stamped "F.T~", mark "sent" and attempt 3 the name is
    // "F.T.sent.3~"; the first try carries no number.
    name.chop(1); // the closing "~"
    if (!mark.isEmpty())
        name += QLatin1Char('.') + mark;
    if (attempt > 1)
        name += QLatin1Char('.') + QString::number(attempt);
    return name + QLatin1Char('~');
}

} // namespace

QString hostFilePath(const QString& reportsFolder, const QString& hostName)
{
    if (!isPlainFileName(hostName))
        throw Error(QStringLiteral("The host file name \"%1\" is not a plain file name; the file is refused.")
                        .arg(hostName));
    return withTrailingSlash(reportsFolder) + hostName;
}

QString setAsideHostFile(const QString& path, const QString& mark)
{
    const QString stamped = timeStampedName(path);
    QFile file(path);
    for (int attempt = 1;; ++attempt) {
        const QString target = stampedName(stamped, mark, attempt);
        // A name already there is skipped without trying the rename.
        if (QFileInfo::exists(target))
            continue;
        // QFile::rename never replaces an existing file, so a name taken meanwhile only
        // fails this try.
        if (file.rename(target))
            return target;
        // A failed rename whose target now exists lost the name to another file, so the loop goes
        // on to the next number; when the target still does not exist the failure has another
        // cause and is thrown. The loop has no upper bound on tries.
        if (!QFileInfo::exists(target))
            throw Error(QStringLiteral("Cannot rename %1 to %2: %3").arg(path, target, file.errorString()));
    }
}

void writeHostFileContents(const QString& path, const QByteArray& contents)
{
    // The folder may have been removed while the program runs.
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("The folder %1 cannot be made.").arg(folder));
    replaceFileContents(path, contents, privateFileMode(folderSharing(folder)));
}

HostFileContents readHostFile(const QString& path)
{
    HostFileContents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.problem = file.errorString();
        return contents;
    }
    // The size is taken before reading so that a short read shows: 60 bytes read of 100 gives "60
    // of its 100 bytes were read".
    const qint64 size = file.size();
    contents.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        contents.problem = file.errorString();
    else if (contents.bytes.size() != size)
        contents.problem =
            QStringLiteral("%1 of its %2 bytes were read").arg(contents.bytes.size()).arg(size);
    return contents;
}

QStringList hostFileRecordLines(const QByteArray& contents)
{
    QStringList lines;
    // Latin-1 maps every byte to one character, so no byte is lost or refused; each piece between
    // line feeds loses one trailing CR, so "a\r\nb\n" gives "a" and "b", the empty piece after the
    // last line feed being dropped below.
    for (QString line : QString::fromLatin1(contents).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Lines of only blanks are left out, but a kept line is not trimmed.
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

} // namespace dv
