// Opens the input as a backup archive the ways the program does: the listing the Restore
// screen shows, the entries a restore accepts (for an agency on one PC and on a server),
// those entries extracted into a staging folder with the database entry checked as a
// restore checks it, and every entry read through and extracted on its own. Everything
// is written inside the target's own temporary folder.
#include "backup/archive_listing.h"
#include "backup/backup_files.h"
#include "backup/restore_staging.h"
#include "backup/server_dump.h"
#include "backup/zip_archive.h"
#include "fuzz_input.h"

#include <QLocale>
#include <QTemporaryDir>

namespace {

void list(const QString& archive)
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const dv::ArchiveListing listing = dv::readArchiveListing(archive);
    dv::listingMessage(listing.status);
    for (const dv::ZipEntryInfo& entry : listing.entries)
        for (int column = 0; column <= int(dv::ListingColumn::Path); ++column)
            dv::listingText(entry, dv::ListingColumn(column), locale);
}

void stage(const dv::ZipReader& reader, const QString& folder)
{
    QHash<QString, dv::ZipEntryInfo> entries;
    dv::restorableEntries(reader, dv::serverDumpEntryName(), entries);
    entries.clear();
    if (dv::restorableEntries(reader, dv::databaseEntryName(), entries).status != dv::backup_status::Ok)
        return;
    dv::fuzz::emptyFolder(folder);
    dv::stageEntries(reader, entries, dv::databaseEntryName(), folder, nullptr, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("backup.zip"));
    const QString target = folder.filePath(QStringLiteral("entry"));
    dv::fuzz::writeFile(archive, dv::fuzz::input(data, size));
    list(archive);
    const dv::ZipReader reader(archive);
    if (!reader.isOpen())
        return 0;
    stage(reader, folder.filePath(QStringLiteral("restore/")));
    for (const dv::ZipEntryInfo& entry : reader.entries()) {
        dv::restorableEntryName(entry.name);
        reader.check(entry.index);
        reader.extract(entry.index, target);
    }
    return 0;
}
