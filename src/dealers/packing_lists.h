#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace dv {

class DataModule;
class DbConnection;

// A dealer of the packing-list selection, carried by its key: two dealers of the
// same name are two entries.
struct PackingDealer
{
    int dealerId = 0;
    QString name;
    bool operator==(const PackingDealer&) const = default;
};

// The dealers with unprinted groups (IvPrint false or blank), by name, then key.
QList<PackingDealer> dealersWithUnprintedGroups(const DbConnection& db);

// The packing list's rows for the dealers: per unprinted group of a template that is
// not retired, the dealer's Name, Address1, Address2, City, State, Zip, AgencyId,
// SchedCode, Route, County, Phone and DealerIdCode with the group's IvDescription,
// IvSerialBeg, IvSerialEnd, IvCount and GroupIdCode; by dealer name, dealer key,
// description and serials.
QList<QVariantMap> packingListRows(const DbConnection& db, const QList<int>& dealerIds);

// The shipping labels' rows: one per dealer, with the dealer fields above, by name.
QList<QVariantMap> labelRows(const DbConnection& db, const QList<int>& dealerIds);

// The group keys of packing-list rows, in row order.
QList<int> groupKeysOf(const QList<QVariantMap>& rows);

// The shipment record of an order line (IvOrders fields as stored): 144 characters,
// without line end. Throws vura::RecordError for a value that does not fit its field.
QString shipmentRecord(const QVariantMap& orderLine);

// What a commit did.
struct PackingCommitOutcome
{
    QList<int> missingGroups; // keys of groups that were not found
    int recordsWritten = 0;   // shipment records appended to the shipment file
};

// Commits printed packing lists: every group is marked printed (IvPrint true,
// IvPrintDate `today`, without the record stamps), and each group's order line (the
// first IvOrders row linked to it) and every cancelled line (OrderQty, ShipQty and
// BackOrderQty all 0 or blank) is reported by a shipment record; the reported lines
// are deleted, except a group's line that shipped less than it ordered, which keeps
// its place with ShipDate `today`. Every record is built before anything changes (a
// value that does not fit throws vura::RecordError and changes nothing); one
// transaction then changes the tables and stores the records as pending; after the
// commit they are appended to the shipment file (finishPendingShipments). Records an
// earlier commit left pending are appended first. Throws dv::Error when the tables
// cannot be changed (nothing changed) or the file cannot be written (the tables are
// committed and the records stay pending for the next start).
PackingCommitOutcome commitPackingLists(DataModule& dm, const QString& reportsFolder,
                                        const QList<int>& groupIds, const QDate& today);

// Appends the pending shipment records to the shipment file, written whole and
// atomically (created when missing), unless a crash after the write left them at
// its end already, and marks them written. Returns how many records were appended.
// Meant for the start-up and before each commit. Throws dv::Error when the file
// cannot be read or written; the records then stay pending.
int finishPendingShipments(DataModule& dm, const QString& reportsFolder);

// "Error locating Group ID" and the key.
QString missingGroupText(int groupId);
// The question asked after printing.
QString commitQuestionText();

} // namespace dv
