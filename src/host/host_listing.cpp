/*
 * Turns the bytes of a host folder listing into file names, and checks whether a host file name
 * may be taken into the reports folder. All three listing readers share listingLines, then each
 * keeps its own kind of entry. hostNameRefusal returns the reason as text, empty when the name is
 * accepted.
 */
#include "host/host_listing.h"

#include "core/errors.h"
#include "host/host_file_names.h"

#include <QRegularExpression>

namespace dv {

namespace {

// The longest path of a host file on the agency's disk.
constexpr int kLongestLocalPath = 255;

QStringList listingLines(const QByteArray& listing)
{
    QStringList lines;
    for (const QByteArray& raw : listing.split('\n')) {
        QByteArray line = raw;
        // Dropping one trailing CR makes CR LF and LF endings read alike; the piece after the last
        // LF still counts as a line, and empty lines are skipped.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

} // namespace

QStringList filesOfMlsdListing(const QByteArray& listing)
{
    QStringList names;
    for (const QString& line : listingLines(listing)) {
        // Facts, each "name=value;", then one blank and the name (which may hold blanks).
        const qsizetype gap = line.indexOf(QLatin1Char(' '));
        if (gap < 0)
            continue;
        const QStringList facts = line.left(gap).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Case is ignored, so "Type=File" counts; entries such as "type=dir" are left out.
        const bool isFile = std::any_of(facts.cbegin(), facts.cend(), [](const QString& fact) {
            return fact.compare(QLatin1String("type=file"), Qt::CaseInsensitive) == 0;
        });
        if (isFile)
            names.append(line.mid(gap + 1));
    }
    return names;
}

QStringList namesOfNlstListing(const QByteArray& listing)
{
    return listingLines(listing);
}

QStringList filesOfSftpListing(const QByteArray& listing)
{
    // Permissions, links, owner, group, size, month, day, time or year, then the name.
    static const QRegularExpression entry(QStringLiteral("^(\\S+)\\s+(\\S+\\s+){7}(.+)$"));
    QStringList names;
    for (const QString& line : listingLines(listing)) {
        const QRegularExpressionMatch m = entry.match(line);
        // A leading '-' in the permissions marks a plain file, so directories ('d') and links
        // ('l') are dropped; lines with too few fields, such as "total 8", do not match.
        if (m.hasMatch() && m.captured(1).startsWith(QLatin1Char('-')))
            names.append(m.captured(3));
    }
    return names;
}

QString hostNameRefusal(const QString& reportsFolder, const QString& name)
{
    QString path;
    try {
        path = hostFilePath(reportsFolder, name);
    } catch (const Error& e) {
        // A name that hostFilePath refuses is refused with that error's own message.
        return e.message();
    }
    // The whole path in the reports folder is measured, not the bare name.
    if (path.size() > kLongestLocalPath)
        return QStringLiteral(
                   "The host file name \"%1\" is too long: its path in the reports folder would be "
                   "longer than %2 characters; the file is refused.")
            .arg(name)
            .arg(kLongestLocalPath);
    return {};
}

} // namespace dv
