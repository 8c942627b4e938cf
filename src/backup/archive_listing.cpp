/*
 * Turns a zip archive's entries into a sorted listing and into the text of a seven-column table.
 * readArchiveListing either returns the reader's failure status with no entries, or all entries
 * sorted by stored name; listingMessage turns that status into text. ArchiveListingModel holds the
 * entries and builds each cell through listingText, which relies on compressionRatio and
 * storedFolder. archiveChoices lists the archives a folder offers for viewing.
 */
#include "backup/archive_listing.h"

#include "backup/backup_status.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace dv {

ArchiveListing readArchiveListing(const QString& archivePath)
{
    ArchiveListing listing;
    const ZipReader reader(archivePath);
    // When the archive cannot be opened, the listing keeps no entries and carries only the
    // reader's status.
    if (!reader.isOpen()) {
        listing.status = reader.status();
        return listing;
    }
    listing.entries = reader.entries();
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const ZipEntryInfo& a, const ZipEntryInfo& b) {
                  // Names are ordered ignoring case; names equal apart from case fall back to the
                  // case-sensitive compare, so the order is fixed: "A.txt" then "a.txt".
                  const int c = a.name.compare(b.name, Qt::CaseInsensitive);
                  return c != 0 ? c < 0 : a.name < b.name;
              });
    return listing;
}

QString listingMessage(int status)
{
    return backup_status::message(status, QStringLiteral("reading archive contents"));
}

QStringList listingHeaders()
{
    return {QStringLiteral("Name"),   QStringLiteral("Date"),  QStringLiteral("Time"), QStringLiteral("Size"),
            QStringLiteral("Packed"), QStringLiteral("Ratio"), QStringLiteral("Path")};
}

int compressionRatio(qint64 size, qint64 packed)
{
    if (size <= 0)
        return 0;
    // The share saved, rounded: size 1000 and packed 250 give 100 - 25 = 75. An entry whose packed
    // size exceeds its size would come out negative and is clamped to 0.
    return std::max(0, int(std::lround(100.0 - double(packed) * 100.0 / double(size))));
}

QString storedFolder(const QString& storedName)
{
    // "DATA/x.db" gives "DATA", "x.db" gives an empty string, and "/x.db" gives "/".
    const qsizetype slash = storedName.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : storedName.left(slash);
}

namespace {

// The locale's long time format without its time zone, which the clerks' desktops never
// showed with a time ("2:05:09 PM").
QString longTimeFormat(const QLocale& locale)
{
    // Built once and reused; it strips each run of "t" together with the spaces before it, so
    // "h:mm:ss AP t" becomes "h:mm:ss AP".
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

} // namespace

QString listingText(const ZipEntryInfo& entry, ListingColumn column, const QLocale& locale)
{
    switch (column) {
    case ListingColumn::Name:
        // With no slash, lastIndexOf returns -1 and mid(0) keeps the whole name.
        return entry.name.mid(entry.name.lastIndexOf(QLatin1Char('/')) + 1);
    case ListingColumn::Date:
        return locale.toString(entry.modified.date(), QLocale::ShortFormat);
    case ListingColumn::Time:
        return locale.toString(entry.modified.time(), longTimeFormat(locale));
    case ListingColumn::Size:
        return locale.toString(entry.size);
    case ListingColumn::Packed:
        return locale.toString(entry.packed);
    case ListingColumn::Ratio:
        return QString::number(compressionRatio(entry.size, entry.packed)) + QLatin1Char('%');
    case ListingColumn::Path:
        return storedFolder(entry.name);
    }
    // Reached only for a value outside ListingColumn's seven columns.
    return QString();
}

QList<ArchiveChoice> archiveChoices(const QString& folder)
{
    QList<ArchiveChoice> choices;
    const QDir dir(folder);
    // Only visible files are listed, since QDir::Hidden is not asked for; chopped(4) drops the
    // four characters of ".zip" whatever their case.
    for (const QString& file :
         dir.entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        choices.append({file.chopped(4), dir.filePath(file)});
    return choices;
}

ArchiveListingModel::ArchiveListingModel(QLocale locale, QObject* parent)
    : QAbstractTableModel(parent), m_locale(std::move(locale))
{
}

void ArchiveListingModel::setEntries(QList<ZipEntryInfo> entries)
{
    // The reset brackets the swap, so attached views drop their old rows before the new entries
    // arrive.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int ArchiveListingModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int ArchiveListingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(listingHeaders().size());
}

QVariant ArchiveListingModel::data(const QModelIndex& index, int role) const
{
    // An index past the end, for example from a view that has not yet caught up with a reset,
    // yields no data.
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const auto column = ListingColumn(index.column());
    if (role == Qt::DisplayRole)
        return listingText(m_entries.at(index.row()), column, m_locale);
    if (role == Qt::TextAlignmentRole) {
        if (column == ListingColumn::Ratio)
            return int(Qt::AlignCenter);
        if (column == ListingColumn::Size || column == ListingColumn::Packed)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant ArchiveListingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // value() gives an empty string for a section outside the seven headers.
    return listingHeaders().value(section);
}

} // namespace dv
