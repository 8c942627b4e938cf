// Opens the input as a backup archive as a restore does: the entries, the name each
// would be restored under, and every entry read through and extracted.
#include "backup/backup_files.h"
#include "backup/zip_archive.h"
#include "fuzz_input.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("backup.zip"));
    const QString target = folder.filePath(QStringLiteral("entry"));
    dv::fuzz::writeFile(archive, dv::fuzz::input(data, size));
    const dv::ZipReader reader(archive);
    if (!reader.isOpen())
        return 0;
    for (const dv::ZipEntryInfo& entry : reader.entries()) {
        dv::restorableEntryName(entry.name);
        reader.check(entry.index);
        reader.extract(entry.index, target);
    }
    return 0;
}
