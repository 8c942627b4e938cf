/*
 * Turns the data folder's mode bits into permissions: folderSharing reads them, and
 * privateFileMode and restrictNewFiles derive a file mode or a process-wide creation mask from the
 * result.
 */
#include "core/data_folder_access.h"

#include <QFile>
#include <sys/stat.h>

namespace dv {

FolderSharing folderSharing(const QString& folder)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return FolderSharing::OwnerOnly;
    // Either bit alone makes a group folder; for example, a 0750 folder with setgid set counts as
    // Group.
    return (info.st_mode & (S_IWGRP | S_ISGID)) ? FolderSharing::Group : FolderSharing::OwnerOnly;
}

mode_t privateFileMode(FolderSharing sharing)
{
    return sharing == FolderSharing::Group ? (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP) : (S_IRUSR | S_IWUSR);
}

void restrictNewFiles(const QString& dataFolder)
{
    ::umask(folderSharing(dataFolder) == FolderSharing::Group ? S_IRWXO : (S_IRWXG | S_IRWXO));
}

} // namespace dv
