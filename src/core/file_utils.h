#pragma once

#include <QString>

namespace dv {

class Prompter;

// Makes sure a directory exists, creating missing parents. A path shorter than
// three characters counts as existing. A creation the system refuses is silent:
// the folder is simply missing afterwards. Only an empty path is an error, shown
// as "Unable to create directory " followed by the path; the caller goes on.
void forceFolder(const QString& path, Prompter& prompter);

// Creates the folder `path` with every missing parent (modes from the file-creation
// mask). Returns an empty text when the folder exists afterwards, else the system's
// reason for the first folder that could not be made ("Permission denied", "Not a
// directory", "Read-only file system").
QString createFolders(const QString& path);

// The parent of a folder path: one trailing separator removed, then the text after
// the last remaining separator cut (that separator stays). A path without any
// separator is returned unchanged.
QString parentFolder(const QString& path);

// Ensures a trailing "/" on a non-empty folder path.
QString withTrailingSlash(const QString& path);

// The name a sent or applied host file is kept under: its old name, ".", the local
// time as "yyyy-MM-dd.hh-mm-ss" and "~".
QString timeStampedName(const QString& fileName);

} // namespace dv
