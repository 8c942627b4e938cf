// The packing-list selection's queries and the commit of printed packing lists:
// groups marked printed, order lines reported to the host and removed.
#include "dealers/packing_lists.h"

#include "core/errors.h"
#include "database/data_module.h"
#include "database/field_names.h"
#include "database/result_row.h"
#include "host/host_file_names.h"
#include "host/host_file_transfer.h"
#include "host/pending_file_lines.h"
#include "host/vura_record.h"
#include "inventory/vault_sql.h"

#include <QSet>
#include <QSqlQuery>

namespace dv {

namespace {

// The shipment record's fields, in the order they are placed.
enum ShipmentField {
    // Field indexes passed to vura::writeField. Index 1 is never written here, so it keeps
    // whatever vura::blankRecord holds.
    ShipDay = 0,
    DealerCode = 2,
    TagCode = 3,
    Ordered = 4,
    Shipped = 5,
    FirstSerial = 6,
    LastSerial = 7,
    ChangeFlag = 8,
    StateDealerId = 9,
    HostClerk = 10,
    PurchaseOrder = 11
};

// A group is unprinted while IvPrint is blank or 0. writeCommit sets it to 1, which removes the
// group from both dealersWithUnprintedGroups and packingListRows.
const QString kUnprinted = QStringLiteral("(g.IvPrint IS NULL OR g.IvPrint = 0)");
// Only an IvRetired of exactly 'Y' retires a template; a blank or any other value counts as
// active.
const QString kNotRetired = QStringLiteral("(t.IvRetired IS NULL OR t.IvRetired <> 'Y')");
// Blank quantities count as 0.
const QString kCancelled = QStringLiteral(
    "COALESCE(OrderQty, 0) <= 0 AND COALESCE(ShipQty, 0) <= 0 AND COALESCE(BackOrderQty, 0) <= 0");

// packingListRows and labelRows share this list, so labels and packing lists carry the same dealer
// fields.
const QString kDealerColumns = QStringLiteral(
    "d.Name, d.Address1, d.Address2, d.City, d.State, d.Zip, d.AgencyId, d.SchedCode, d.Route, "
    "d.County, d.Phone, d.DealerIdCode");

// One "?" per key, joined by commas; for example, 3 gives "?,?,?". Both callers return before this
// when the key list is empty.
QString placeholders(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QLatin1Char(','));
}

// The keys keep their order, so each "?" made by placeholders binds its own key.
QVariantList boundKeys(const QList<int>& keys)
{
    QVariantList out;
    out.reserve(keys.size());
    for (int key : keys)
        out.append(key);
    return out;
}

// Every row of the query of `tables`, each field under its name (resultRow).
QList<QVariantMap> allRows(QSqlQuery& q, const QStringList& tables)
{
    QList<QVariantMap> rows;
    while (q.next())
        rows.append(resultRow(q, tables));
    return rows;
}

// A null or empty value gives `blank`. Anything else goes through toInt, so text that isn't a
// number becomes "0". For example, 5 gives "5", and null with blank "0" gives "0".
QString quantityText(const QVariant& value, const QString& blank)
{
    return value.isNull() || value.toString().isEmpty() ? blank : QString::number(value.toInt());
}

// An order line the commit reports, with its record.
struct ReportedLine
{
    // The IvOrders key of the line, which the commit uses to delete or update it.
    int idCode = 0;
    QString record;
    // When true, the commit deletes the line. When false, it keeps the line and sets its ShipDate.
    bool remove = true;
};

// The first order line of each group, in the groups' order; a line met twice is reported once.
QList<ReportedLine> groupLines(const DbConnection& db, const QList<int>& groupIds, QSet<int>& seen)
{
    // The query is prepared once and bound again for each group. ORDER BY IdCode with LIMIT 1
    // picks the lowest-keyed line of the group.
    QSqlQuery q = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE IvGroupID = ? ORDER BY IdCode LIMIT 1")
                                 .arg(vaultTable("IvOrders")));
    QList<ReportedLine> lines;
    for (int groupId : groupIds) {
        q.addBindValue(groupId);
        DbConnection::run(q);
        // allRows reads the result to its end before the query is bound and run again for the next
        // group.
        const QList<QVariantMap> found = allRows(q, {QStringLiteral("IvOrders")});
        if (found.isEmpty())
            continue;
        const QVariantMap& line = found.first();
        const int idCode = line.value(field::IdCode).toInt();
        // A key repeated in groupIds finds the same line again; `seen` reports it only once and is
        // later passed to cancelledLines.
        if (seen.contains(idCode))
            continue;
        seen.insert(idCode);
        // Blanks compare as "0". Ordered 10 and shipped 10 gives true, so the line is deleted.
        // Ordered 10 and shipped 6 gives false, so the line is kept with ShipDate set. Two blanks
        // give "0" and "0", so the line is deleted.
        const bool filled = quantityText(line.value(field::OrderQty), QStringLiteral("0")) ==
                            quantityText(line.value(field::ShipQty), QStringLiteral("0"));
        lines.append({idCode, shipmentRecord(line), filled});
    }
    return lines;
}

QList<ReportedLine> cancelledLines(const DbConnection& db, const QSet<int>& seen)
{
    // Cancelled lines are taken from every dealer and group, not only the selected ones. A line
    // already reported through its group is skipped.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY IdCode").arg(vaultTable("IvOrders"), kCancelled));
    QList<ReportedLine> lines;
    for (const QVariantMap& line : allRows(q, {QStringLiteral("IvOrders")})) {
        const int idCode = line.value(field::IdCode).toInt();
        if (!seen.contains(idCode))
            lines.append({idCode, shipmentRecord(line), true});
    }
    return lines;
}

// Each key is probed once. Keys with no IvGroups row are left out, and the commit lists those keys
// as missing.
QSet<int> existingGroups(const DbConnection& db, const QList<int>& groupIds)
{
    QSet<int> found;
    QSqlQuery q =
        db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE GroupIdCode = ?").arg(vaultTable("IvGroups")));
    for (int groupId : groupIds) {
        q.addBindValue(groupId);
        DbConnection::run(q);
        if (q.next())
            found.insert(groupId);
    }
    return found;
}

// The one transaction of the commit.
void writeCommit(DbConnection& db, const QList<int>& groupIds, const QList<ReportedLine>& lines,
                 const QDate& today)
{
    // The group marks, the line changes and the pending records all go through one
    // runInTransaction call. The shipment file is written only after it returns.
    runInTransaction(db, [&] {
        QSqlQuery mark =
            db.prepare(QStringLiteral("UPDATE %1 SET IvPrint = 1, IvPrintDate = ? WHERE GroupIdCode = ?")
                           .arg(vaultTable("IvGroups")));
        for (int groupId : groupIds) {
            // The date is bound again on every execution, as yyyy-MM-dd text.
            mark.addBindValue(today.toString(Qt::ISODate));
            mark.addBindValue(groupId);
            DbConnection::run(mark);
        }
        QSqlQuery remove =
            db.prepare(QStringLiteral("DELETE FROM %1 WHERE IdCode = ?").arg(vaultTable("IvOrders")));
        QSqlQuery keep = db.prepare(
            QStringLiteral("UPDATE %1 SET ShipDate = ? WHERE IdCode = ?").arg(vaultTable("IvOrders")));
        QStringList records;
        for (const ReportedLine& line : lines) {
            // The keep statement's first "?" is ShipDate, so the date must be bound before the
            // key.
            QSqlQuery& change = line.remove ? remove : keep;
            if (!line.remove)
                change.addBindValue(today.toString(Qt::ISODate));
            change.addBindValue(line.idCode);
            DbConnection::run(change);
            records.append(line.record);
        }
        // The records are stored in the order of `lines`: the group lines first, then the
        // cancelled ones.
        storePendingLines(db, pendingShipmentRecords(), records);
    });
}

} // namespace

QList<PackingDealer> dealersWithUnprintedGroups(const DbConnection& db)
{
    // DISTINCT because the join yields one row per unprinted group. The dealer key in ORDER BY
    // keeps two dealers of the same name apart.
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT d.DealerIdCode, d.Name FROM %1 d, %2 g "
                                         "WHERE g.IvDealerID = d.DealerIdCode AND %3 "
                                         "ORDER BY d.Name, d.DealerIdCode")
                              .arg(vaultTable("DVDealer"), vaultTable("IvGroups"), kUnprinted));
    QList<PackingDealer> dealers;
    while (q.next())
        dealers.append({q.value(0).toInt(), q.value(1).toString()});
    return dealers;
}

QList<QVariantMap> packingListRows(const DbConnection& db, const QList<int>& dealerIds)
{
    // No keys means no rows, and no query is run.
    if (dealerIds.isEmpty())
        return {};
    // IvMaster and IvTplate are joined only to drop groups of retired templates. A group with no
    // matching master or template row drops out of the inner join.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1, g.IvDescription, g.IvSerialBeg, g.IvSerialEnd, g.IvCount, g.GroupIdCode "
                       "FROM %2 d, %3 g, %4 m, %5 t "
                       "WHERE d.DealerIdCode IN (%6) AND g.IvDealerID = d.DealerIdCode AND %7 "
                       "AND g.IvMasterID = m.MasterIdCode AND m.TemplateID = t.TemplateIdCode AND %8 "
                       "ORDER BY d.Name, d.DealerIdCode, g.IvDescription, g.IvSerialBeg, g.IvSerialEnd, "
                       "g.GroupIdCode")
            .arg(kDealerColumns, vaultTable("DVDealer"), vaultTable("IvGroups"), vaultTable("IvMaster"),
                 vaultTable("IvTplate"), placeholders(dealerIds.size()), kUnprinted, kNotRetired),
        boundKeys(dealerIds));
    return allRows(q, {QStringLiteral("DVDealer"), QStringLiteral("IvGroups")});
}

QList<QVariantMap> labelRows(const DbConnection& db, const QList<int>& dealerIds)
{
    if (dealerIds.isEmpty())
        return {};
    // One row per listed dealer, whether or not it has groups.
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 d WHERE d.DealerIdCode IN (%3) "
                                         "ORDER BY d.Name, d.DealerIdCode")
                              .arg(kDealerColumns, vaultTable("DVDealer"), placeholders(dealerIds.size())),
                          boundKeys(dealerIds));
    return allRows(q, {QStringLiteral("DVDealer")});
}

QList<int> groupKeysOf(const QList<QVariantMap>& rows)
{
    QList<int> keys;
    keys.reserve(rows.size());
    for (const QVariantMap& row : rows)
        keys.append(row.value(field::GroupIdCode).toInt());
    return keys;
}

QString shipmentRecord(const QVariantMap& orderLine)
{
    const auto text = [&](const QString& name) { return orderLine.value(name).toString(); };
    // An invalid date leaves ShipDay empty.
    const QDate shipDate = orderLine.value(field::ShipDate).toDate();
    QString record = vura::blankRecord();
    vura::writeField(record, DealerCode, text(field::CMF));
    vura::writeField(record, StateDealerId, text(field::RAVDealerID));
    vura::writeField(record, HostClerk, text(field::ClerkID));
    vura::writeField(record, PurchaseOrder, text(field::POnum));
    vura::writeField(record, TagCode, text(field::IvTagCode));
    // A blank OrderQty is written as "0", but a blank ShipQty below is written as an empty field.
    vura::writeField(record, Ordered, quantityText(orderLine.value(field::OrderQty), QStringLiteral("0")));
    vura::writeField(record, Shipped, quantityText(orderLine.value(field::ShipQty), QString()));
    vura::writeField(record, FirstSerial, text(field::IvSerialBeg));
    vura::writeField(record, LastSerial, text(field::IvSerialEnd));
    vura::writeField(record, ShipDay,
                     shipDate.isValid() ? shipDate.toString(QStringLiteral("yyyyMMdd")) : QString());
    vura::writeField(record, ChangeFlag, text(field::OrderChangeFlag));
    return record;
}

PackingCommitOutcome commitPackingLists(DataModule& dm, const QString& reportsFolder,
                                        const QList<int>& groupIds, const QDate& today)
{
    // Records left pending by an earlier commit go to the file first, so they come before this
    // commit's records. If the file can't be written, this throws before any table changes.
    finishPendingShipments(dm, reportsFolder);
    DbConnection& db = dm.connection();
    PackingCommitOutcome outcome;
    const QSet<int> found = existingGroups(db, groupIds);
    QList<int> marked;
    // Missing keys keep the order of groupIds, and a key missing twice is listed once.
    for (int groupId : groupIds) {
        if (found.contains(groupId))
            marked.append(groupId);
        else if (!outcome.missingGroups.contains(groupId))
            outcome.missingGroups.append(groupId);
    }
    // Every record is built before anything changes.
    QSet<int> seen;
    // Every record is built here, outside the transaction, so a shipmentRecord that throws leaves
    // the tables and the pending records untouched.
    QList<ReportedLine> lines = groupLines(db, groupIds, seen);
    lines += cancelledLines(db, seen);
    dm.runCommand([&] { writeCommit(db, marked, lines, today); });
    // The earlier pending records were appended at the start, so this count covers only this
    // commit's records.
    outcome.recordsWritten = finishPendingShipments(dm, reportsFolder);
    return outcome;
}

int finishPendingShipments(DataModule& dm, const QString& reportsFolder)
{
    return appendPendingLines(dm.connection(), pendingShipmentRecords(),
                              hostFilePath(reportsFolder, shipmentFileName()));
}

QString missingGroupText(int groupId)
{
    // The key follows the text with no space in between; for example, 17 gives "Error locating
    // Group ID17".
    return QStringLiteral("Error locating Group ID") + QString::number(groupId);
}

QString commitQuestionText()
{
    return QStringLiteral(
        "If all packing lists printed successfully,\nClick Yes to save changes to databases");
}

} // namespace dv
