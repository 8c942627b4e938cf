#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dv {

// Reading the listings a host folder gives. Every function reads the whole listing;
// lines end with CR LF or LF, and a last line without its line feed counts.

// The names of the entries of type file of an FTP MLSD listing ("type=file;size=12; name").
QStringList filesOfMlsdListing(const QByteArray& listing);
// The names of an FTP NLST listing, one a line.
QStringList namesOfNlstListing(const QByteArray& listing);
// The names of the plain files of an SFTP long listing ("-rw-r--r-- 1 u g 12 Jan 1 12:00 name").
QStringList filesOfSftpListing(const QByteArray& listing);

// Why the host file name `name` cannot be taken into `reportsFolder`: not a plain file
// name, or a path there longer than the reports folder allows (255 characters, the
// longest name a host file may have on the agency's disk). Empty when it can.
QString hostNameRefusal(const QString& reportsFolder, const QString& name);

} // namespace dv
