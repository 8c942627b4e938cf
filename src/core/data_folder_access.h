#pragma once

#include <QString>
#include <sys/types.h>

namespace dv {

// Who may use the folders and files the program makes in its application data
// directory. Normally its owner only. An agency that runs the program under several
// user accounts gives the existing folder to a group (group-writable, or with the
// setgid bit so that new files get its group); then the group may use them too.
// Others never may.
enum class FolderSharing { OwnerOnly, Group };

// The sharing of an existing folder; OwnerOnly for a folder that does not exist.
FolderSharing folderSharing(const QString& folder);

// The mode of a file made for `sharing`: 0600, or 0660 for a group.
mode_t privateFileMode(FolderSharing sharing);

// Sets the file-creation mask of the process from the sharing of `dataFolder`, so that
// everything created from now on (folders, database, journal, logs, settings, archives)
// is 0700/0600, or 0770/0660 for a group folder (a setgid folder passes its bit on to
// new folders).
void restrictNewFiles(const QString& dataFolder);

} // namespace dv
