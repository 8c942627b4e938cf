#pragma once

#include "backup/zip_archive.h"

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>
#include <QStringList>

namespace dv {

// The files of an archive as the listing shows them, sorted by stored name, and the
// backup_status number of reading it (0 when it was read).
struct ArchiveListing
{
    int status = 0;
    QList<ZipEntryInfo> entries;
};

ArchiveListing readArchiveListing(const QString& archivePath);

// The message for a listing's status ("reading archive contents" is the work), empty
// when there is none to show.
QString listingMessage(int status);

// The listing's columns.
enum class ListingColumn { Name, Date, Time, Size, Packed, Ratio, Path };
QStringList listingHeaders();
// One column of an entry's line, in `locale`'s date, time and number formats.
QString listingText(const ZipEntryInfo& entry, ListingColumn column, const QLocale& locale);
// The part of the file that compression saved, in whole percent (0 for an empty file).
int compressionRatio(qint64 size, qint64 packed);
// The stored folder of an entry, without its trailing separator; a root keeps it.
QString storedFolder(const QString& storedName);

// An archive offered for viewing: its file name without the extension, and its path.
struct ArchiveChoice
{
    QString shown;
    QString path;
};
// The ".zip" files of `folder` (in any case, hidden files left out), sorted by name.
QList<ArchiveChoice> archiveChoices(const QString& folder);

// An archive's entries as a table of the listing's columns.
class ArchiveListingModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ArchiveListingModel(QLocale locale = QLocale::system(), QObject* parent = nullptr);

    void setEntries(QList<ZipEntryInfo> entries);
    void clear() { setEntries({}); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QLocale m_locale;
    QList<ZipEntryInfo> m_entries;
};

} // namespace dv
