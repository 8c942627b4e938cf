#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dv {

class DbConnection;

// A host file as the program recognises it again: its name on the host, its size and
// the SHA-256 of its bytes (64 hexadecimal digits).
struct HostFileStamp
{
    QString name;
    qint64 size = 0;
    QString sha256;
};

HostFileStamp stampOf(const QString& name, const QByteArray& contents);

// Whether the HostFiles table lists the file (same name, size and SHA-256).
bool isHandledHostFile(const DbConnection& db, const HostFileStamp& file);
// Lists the file in HostFiles as handled now, as `kind` ("batch", "order", ...). Meant to
// run in the transaction that applies the file, so the record and the changes it made
// are committed together. Throws dv::Error.
void recordHandledHostFile(const DbConnection& db, const HostFileStamp& file, const QString& kind);
// A stamp column (HandledAt and the like) read back; invalid when blank.
QDateTime storedTimestamp(const QVariant& at);
// When the last file of `kind` was listed as handled; invalid when none was.
QDateTime lastHandledAt(const DbConnection& db, const QString& kind);

} // namespace dv
