/*
 * Keeps the lines a command owes a file in a database table until they are in that file.
 * storePendingLines inserts one row per line inside the caller's transaction. Once that commits,
 * appendPendingLines reads the rows whose WrittenAt is still blank, in key order, and writes them
 * to the file. It skips the write when the file already ends with exactly those bytes, and then
 * stamps WrittenAt in a transaction of its own. The three table descriptions are function-local
 * statics shared by every caller.
 */
#include "host/pending_file_lines.h"

#include "core/clock.h"
#include "core/errors.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/sql_dialect.h"
#include "host/host_file_names.h"

#include <QFile>
#include <QSqlQuery>

namespace dv {

namespace {

// One stamp is taken per call, so every row stored or marked by one call carries the same time.
QString now()
{
    return Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The shipment and order tables write Latin-1 bytes, the exception table UTF-8; the comparison in
// appendPendingLines uses the same encoding, so it matches what an earlier write produced.
QByteArray encoded(const PendingLinesTable& pending, const QString& line)
{
    return pending.encoding == PendingLinesTable::Encoding::Latin1 ? line.toLatin1() : line.toUtf8();
}

// A missing file gives empty contents, so the append creates the file holding only the pending
// lines.
QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1 could not be read: %2").arg(path, file.errorString()));
    const QByteArray contents = file.readAll();
    // Comparing sizes catches a read that stopped early without reporting an error, so a partial
    // file is never rewritten as if it were the whole.
    if (file.error() != QFileDevice::NoError || contents.size() != file.size())
        throw Error(QStringLiteral("%1 could not be read whole: %2").arg(path, file.errorString()));
    return contents;
}

// Whether the file ends with exactly these lines: the write a stop left unmarked.
bool endsWithLines(const QByteArray& contents, const QByteArray& lines)
{
    // The match must start at a line boundary. With contents "A\nB\n" and lines "B\n", the byte
    // before the match is '\n', so it matches; "AB\n" does not, because "AB" is a different line.
    return !lines.isEmpty() && contents.endsWith(lines) &&
           (contents.size() == lines.size() || contents.at(contents.size() - lines.size() - 1) == '\n');
}

void markWritten(DbConnection& db, const PendingLinesTable& pending, const QVariantList& keys)
{
    // All keys are stamped in one transaction, so either all rows count as written or none do.
    runInTransaction(db, [&] {
        QSqlQuery written = db.prepare(QStringLiteral("UPDATE %1 SET WrittenAt = ? WHERE %2 = ?")
                                           .arg(SqlDialect::sqlName(pending.table), pending.keyField));
        const QString stamp = now();
        for (const QVariant& key : keys) {
            written.addBindValue(stamp);
            written.addBindValue(key);
            DbConnection::run(written);
        }
    });
}

} // namespace

const PendingLinesTable& pendingShipmentRecords()
{
    static const PendingLinesTable table{QStringLiteral("PendingShipments"), field::PendingShipmentIdCode,
                                         field::ShipmentRecord, PendingLinesTable::Encoding::Latin1, "\r\n"};
    return table;
}

const PendingLinesTable& pendingOrderRecords()
{
    static const PendingLinesTable table{QStringLiteral("PendingOrders"), field::PendingOrderIdCode,
                                         field::OrderRecord, PendingLinesTable::Encoding::Latin1, "\r\n"};
    return table;
}

const PendingLinesTable& pendingBatchExceptions()
{
    static const PendingLinesTable table{QStringLiteral("PendingExceptions"), field::PendingExceptionIdCode,
                                         field::ExceptionLine, PendingLinesTable::Encoding::Utf8};
    // No line end is given here, so exception lines end with the default "\n".
    return table;
}

void storePendingLines(const DbConnection& db, const PendingLinesTable& pending, const QStringList& lines)
{
    // With no lines, nothing is inserted and no stamp is taken.
    if (lines.isEmpty())
        return;
    QSqlQuery store = db.prepare(QStringLiteral("INSERT INTO %1 (%2, HandledAt) VALUES (?, ?)")
                                     .arg(SqlDialect::sqlName(pending.table), pending.lineField));
    const QString stamp = now();
    for (const QString& line : lines) {
        store.addBindValue(line);
        store.addBindValue(stamp);
        DbConnection::run(store);
    }
}

int appendPendingLines(DbConnection& db, const PendingLinesTable& pending, const QString& path)
{
    // A new database has no such table before its first sign-in; that case returns 0 without
    // touching the file.
    if (!db.tableExists(pending.table))
        return 0;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %2, %3 FROM %1 WHERE WrittenAt IS NULL ORDER BY %2")
                              .arg(SqlDialect::sqlName(pending.table), pending.keyField, pending.lineField));
    QVariantList keys;
    QByteArray lines;
    QByteArray linesEndedByLf; // as lines were written before they ended with CR LF
    while (q.next()) {
        keys.append(q.value(0));
        const QByteArray line = encoded(pending, q.value(1).toString());
        lines += line + pending.lineEnd;
        // For the exception table lineEnd is already "\n", so the two buffers are equal.
        linesEndedByLf += line + '\n';
    }
    if (keys.isEmpty())
        return 0;
    const QByteArray contents = readWhole(path);
    const bool alreadyThere = endsWithLines(contents, lines) || endsWithLines(contents, linesEndedByLf);
    if (!alreadyThere) {
        QByteArray whole = contents;
        // The old last line is closed first. For the order table, a file "X" becomes "X\r\n"
        // followed by the new lines.
        if (!whole.isEmpty() && !whole.endsWith('\n'))
            whole += pending.lineEnd;
        writeHostFileContents(path, whole + lines);
    }
    // This runs whether or not anything was written, so lines found already at the end are only
    // marked.
    markWritten(db, pending, keys);
    // Lines that were only marked count as 0 appended.
    return alreadyThere ? 0 : int(keys.size());
}

} // namespace dv
