#pragma once

#include <QString>
#include <QStringList>

namespace dv {

class DbConnection;

// Lines a command owes a file (shipment records for DVINVShip, received order records
// for DVINVOrder, a batch's exception lines for its log), kept in a table of the database until they are in
// the file. The command stores them in its own transaction and appends them after its commit, so a stop
// between the two loses none: the next append finds them still pending. A row stays pending (WrittenAt blank)
// until its line is in the file, and lines the file already ends with (a stop after the write, before the
// mark) are only marked, so none is appended twice.
struct PendingLinesTable
{
    enum class Encoding { Latin1, Utf8 };

    QString table;     // PendingShipments, PendingExceptions
    QString keyField;  // its key, in the order the lines were stored
    QString lineField; // the line's text
    Encoding encoding = Encoding::Latin1;
    QByteArray lineEnd = "\n"; // what ends each line written
};

// The shipment records a packing-list commit owes DVINVShip (lines end with CR LF).
const PendingLinesTable& pendingShipmentRecords();
// The order records a Get All received, owed to DVINVOrder (lines end with CR LF).
const PendingLinesTable& pendingOrderRecords();
const PendingLinesTable& pendingBatchExceptions();

// Stores `lines` as pending, handled now; meant to run in the command's transaction.
// Throws dv::Error.
void storePendingLines(const DbConnection& db, const PendingLinesTable& pending, const QStringList& lines);

// Appends the pending lines to the file at `path` (made when missing), written whole
// through a temporary file so that a stop leaves the file as it was or with every line,
// and marks them written. Returns the number of lines appended (0 when none were
// pending, the table does not exist yet, or the file already ended with them). Throws
// dv::Error when the file cannot be read or written; the lines then stay pending.
int appendPendingLines(DbConnection& db, const PendingLinesTable& pending, const QString& path);

} // namespace dv
