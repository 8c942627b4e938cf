#pragma once

#include "host/handled_host_files.h"

#include <QByteArray>
#include <QString>

namespace dv {

class DataModule;
class DbConnection;

// The dealer orders the host sends reach the local DVINVOrder through the database: a
// received order file is recorded in HostFiles and its records stored as pending
// orders in one transaction; after the commit they are appended to DVINVOrder, which
// is written whole and atomically. A stop at any point loses no order and appends
// none twice, and DVINVOrder never leaves its name.

// Records the order file `stamp` with the records of `contents` (its lines, blank ones
// left out) as handled and pending, then appends them to DVINVOrder of `reportsFolder`
// with any that an earlier step left pending. Returns the number of records appended.
// Throws dv::Error; records committed but not appended stay pending.
int takeReceivedOrders(DataModule& dm, const HostFileStamp& stamp, const QByteArray& contents,
                       const QString& reportsFolder);

// Appends to DVINVOrder of `reportsFolder` the order records a stopped Get All left
// pending, and takes in the order files an older version of the program set aside
// under a temporary name ("ORD" and six letters or digits) when a stop kept it from
// putting them back: their records are appended and the file keeps a time-stamped
// name. Returns the number of records appended. Meant for the start-up, the start of a
// Get All and the order import. Throws dv::Error when a file cannot be read or written.
int finishPendingOrders(DataModule& dm, const QString& reportsFolder);

} // namespace dv
