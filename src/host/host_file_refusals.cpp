/*
 * Keeps the HostFileRefusals table: each refused host file gets a row with its stamp, reason and
 * time, and an empty ClearedAt marks a row still waiting. Only INVBatch.dv rows are written with
 * ClearedAt empty; recordHostFileRefusal clears any earlier open batch row first, and waitingBatch
 * reads the newest open one for waitingBatchText to word.
 */
#include "host/host_file_refusals.h"

#include "core/clock.h"
#include "database/db_connection.h"
#include "database/sql_dialect.h"
#include "host/inventory_batch.h"

#include <QLocale>
#include <QSqlQuery>

namespace dv {

namespace {

// The bare name goes to tableExists; SQL text uses its SqlDialect::sqlName form.
const QString kTable = QStringLiteral("HostFileRefusals");

QString refusalsTable()
{
    return SqlDialect::sqlName(kTable);
}

QString now()
{
    return Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool isWaiting(const DbConnection& db, const HostFileStamp& file)
{
    // Only open rows count, so a refused file whose wait was cleared and that is refused again
    // gets a new row; rows of other files are written already cleared, so every refusal of one
    // adds a row.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HostFileName = ? AND FileSize = ? AND "
                               "FileHash = ? AND ClearedAt IS NULL")
                    .arg(refusalsTable()),
                {file.name, file.size, file.sha256});
    return q.next() && q.value(0).toInt() > 0;
}

} // namespace

void recordHostFileRefusal(const DbConnection& db, const HostFileStamp& file, const QString& reason)
{
    if (isWaiting(db, file))
        return;
    // Only a batch waits; other refused files are kept as a record.
    const bool waits = file.name == inventoryBatchFileName();
    // Clearing first closes every open batch row, so the row inserted next is the only one
    // waiting.
    if (waits)
        clearWaitingBatch(db);
    const QString at = now();
    db.exec(QStringLiteral("INSERT INTO %1 (HostFileName, FileSize, FileHash, Refusal, HandledAt, ClearedAt) "
                           "VALUES (?, ?, ?, ?, ?, ?)")
                .arg(refusalsTable()),
            {file.name, file.size, file.sha256, reason, at, waits ? QVariant() : QVariant(at)});
}

void clearWaitingBatch(const DbConnection& db)
{
    // Closes all open batch rows whatever their stamp.
    db.exec(QStringLiteral("UPDATE %1 SET ClearedAt = ? WHERE HostFileName = ? AND ClearedAt IS NULL")
                .arg(refusalsTable()),
            {now(), inventoryBatchFileName()});
}

std::optional<HostFileRefusal> waitingBatch(const DbConnection& db)
{
    // Without this check a table not yet made would make the query fail.
    if (!db.tableExists(kTable))
        return std::nullopt;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Refusal, HandledAt FROM %1 WHERE HostFileName = ? AND "
                                         "ClearedAt IS NULL ORDER BY HostFileRefusalIdCode DESC")
                              .arg(refusalsTable()),
                          {inventoryBatchFileName()});
    if (!q.next())
        return std::nullopt;
    return HostFileRefusal{inventoryBatchFileName(), q.value(0).toString(), storedTimestamp(q.value(1))};
}

QString waitingBatchText(const HostFileRefusal& refusal, const QString& supportPhone)
{
    // The time is shown in the default locale's short format, and %1 names the batch twice.
    return QStringLiteral("The inventory status batch %1 received at %2 was refused: %3. Its status changes "
                          "are not applied. Call ZEB support at %4 and ask for a corrected %1; it is applied "
                          "by the Get All that receives it.")
        .arg(refusal.name, QLocale().toString(refusal.refusedAt, QLocale::ShortFormat), refusal.reason,
             supportPhone);
}

} // namespace dv
