/*
 * Keeps the HostFiles table of host files already handled, each known by the stamp that stampOf
 * builds from its name, byte count and SHA-256. isHandledHostFile asks for a row matching all
 * three, recordHandledHostFile adds one with its kind and the clock's time as "yyyy-MM-dd
 * HH:mm:ss" text, and lastHandledAt reads the latest such time for a kind back through
 * storedTimestamp.
 */
#include "host/handled_host_files.h"

#include "core/clock.h"
#include "database/db_connection.h"
#include "database/sql_dialect.h"

#include <QCryptographicHash>
#include <QSqlQuery>

namespace dv {

namespace {

QString hostFilesTable()
{
    return SqlDialect::sqlName(QStringLiteral("HostFiles"));
}

} // namespace

HostFileStamp stampOf(const QString& name, const QByteArray& contents)
{
    // toHex gives two lowercase hexadecimal digits a byte, so the 32-byte digest becomes 64
    // characters.
    return {name, contents.size(),
            QString::fromLatin1(QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex())};
}

bool isHandledHostFile(const DbConnection& db, const HostFileStamp& file)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HostFileName = ? AND FileSize = ? "
                                         "AND FileHash = ?")
                              .arg(hostFilesTable()),
                          {file.name, file.size, file.sha256});
    // Any count above zero answers true, so the same file recorded twice still reads as handled.
    return q.next() && q.value(0).toInt() > 0;
}

void recordHandledHostFile(const DbConnection& db, const HostFileStamp& file, const QString& kind)
{
    db.exec(QStringLiteral("INSERT INTO %1 (HostFileName, FileSize, FileHash, FileKind, HandledAt) "
                           "VALUES (?, ?, ?, ?, ?)")
                .arg(hostFilesTable()),
            {file.name, file.size, file.sha256, kind,
             Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

QDateTime storedTimestamp(const QVariant& at)
{
    if (at.isNull())
        return {};
    // ISO text on one engine, a timestamp on the other.
    return at.typeId() == QMetaType::QDateTime
               ? at.toDateTime()
               : QDateTime::fromString(at.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime lastHandledAt(const DbConnection& db, const QString& kind)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT MAX(HandledAt) FROM %1 WHERE FileKind = ?").arg(hostFilesTable()), {kind});
    // MAX over no matching rows still gives one row holding NULL, which storedTimestamp turns into
    // an invalid time; the fixed-width text format makes MAX pick the latest time.
    return q.next() ? storedTimestamp(q.value(0)) : QDateTime();
}

} // namespace dv
