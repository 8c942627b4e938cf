#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dv {

// The path in the reports folder of a file named `hostName` by the host. Host files
// lie directly in that folder, so the name must be one plain file name: an empty name,
// ".", "..", a name with "/" or "\" (a path, absolute or climbing out of the folder) or
// with a control character is refused with a dv::Error naming it.
QString hostFilePath(const QString& reportsFolder, const QString& hostName);

// Keeps a sent or applied host file under a new name in its own folder: its name, ".",
// the local time from the clock as "yyyy-MM-dd.hh-mm-ss", then "." and `mark` when a
// mark is given, and "~". The file is never deleted and no other file is overwritten:
// when that name is taken (a second file set aside within the same second) ".2", ".3"
// and so on follow the time. Returns the new path; throws dv::Error with the system's
// reason when the file cannot be renamed, leaving it under its old name.
QString setAsideHostFile(const QString& path, const QString& mark = {});

// Writes `contents` as the whole file at `path` in one step (core's replaceFileContents),
// with the mode the program gives its files there: 0600, or 0660 when its folder is
// shared with a group. A missing folder is made first. Throws dv::Error.
void writeHostFileContents(const QString& path, const QByteArray& contents);

// The whole of a file the host sent. A file that cannot be opened, or not read to its
// end, gives the system's reason in `problem`; its bytes are then not to be used.
struct HostFileContents
{
    QByteArray bytes;
    QString problem;

    bool readWhole() const { return problem.isEmpty(); }
};
HostFileContents readHostFile(const QString& path);

// The record lines of a host file's bytes, read as Latin-1 up to either line ending;
// blank lines carry no record and are left out.
QStringList hostFileRecordLines(const QByteArray& contents);

} // namespace dv
