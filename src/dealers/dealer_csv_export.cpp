/*
 * Writes a dealer inventory file as CSV, either a summary with one line per group or a detail
 * listing with each group followed by its items. Both walk the selected dealers in name order. For
 * each dealer they rerun one prepared group query, bound to that dealer and to the shared
 * series-and-time condition. The detail also reruns a prepared item query for each group. Headings
 * go out just before a dealer's first group, so a dealer with no matching groups adds no lines.
 * The file is committed only after every dealer has been written.
 */
#include "dealers/dealer_csv_export.h"

#include "core/clock.h"
#include "core/vocabularies.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "dealers/csv_writer.h"
#include "inventory/vault_sql.h"

#include <QLocale>
#include <QSqlQuery>

namespace dv {

namespace {

const QString kSummaryHeadings =
    QStringLiteral("Series,Received,Begining Serial Number,Ending Serial Number,Used,Onhand,Total");
const QString kDetailHeadings = QStringLiteral("Dealer Name, Dealer Status, Series Type, PO Received Date, "
                                               "Series Serial #, Status, Batch Size, Issued By, Issued Date");

// A stored ISO date in the short date form; empty when blank.
QString shortDate(const QVariant& stored)
{
    return stored.isNull()
               ? QString()
               : QLocale().toString(QDate::fromString(stored.toString(), Qt::ISODate), QLocale::ShortFormat);
}

// Runs the prepared statement again with new values.
QSqlQuery& rerun(QSqlQuery& q, const QVariantList& params)
{
    // Values are bound by position, so params must list the placeholders' values in order.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    DbConnection::run(q);
    return q;
}

// Runs `forEachDealer` for every dealer of the selection, in name order.
template <typename Fn> void forEachDealer(const DbConnection& db, const DealerReportSelection& s, Fn&& fn)
{
    const SqlCondition dealers = dealerCondition(s, QStringLiteral("n"));
    QSqlQuery q = db.prepareReading(dealerQuery(dealers));
    rerun(q, dealers.params);
    while (q.next())
        fn(q);
}

void writeSummary(const DbConnection& db, const DealerReportSelection& s, CsvWriter& out)
{
    out.writeText(QStringLiteral("Dealer Inventory Summary"));
    const SqlCondition groups = seriesAndTimeCondition(s, QStringLiteral("g"));
    // Prepared once and rerun for each dealer: the dealer id fills the first placeholder, followed
    // by the condition's own parameters.
    QSqlQuery g = db.prepareReading(
        QStringLiteral("SELECT g.* FROM %1 g WHERE g.IvDealerID = ? AND %2 ORDER BY g.GroupIdCode")
            .arg(vaultTable("IvGroups"), groups.sql));
    forEachDealer(db, s, [&](const QSqlQuery& dealer) {
        rerun(g, QVariantList{dealer.value(field::DealerIdCode)} + groups.params);
        // first is true only for the first group row, which is when the dealer's name line and the
        // headings are written.
        for (bool first = true; g.next(); first = false) {
            if (first) {
                out.writeLine(
                    {CsvField::plain(dealer.value(field::Name).toString()),
                     CsvField::plain(QLocale().toString(Clock::currentDateTime(), QLocale::ShortFormat))});
                out.writeText(kSummaryHeadings);
            }
            const int count = g.value(field::IvCount).toInt();
            const int available = g.value(field::IvAvailable).toInt();
            out.writeLine({CsvField::inQuotes(g.value(field::IvDescription).toString()),
                           CsvField::inQuotes(shortDate(g.value(field::IvRcvdDate))),
                           CsvField::inQuotes(g.value(field::IvSerialBeg).toString()),
                           CsvField::inQuotes(g.value(field::IvSerialEnd).toString()),
                           CsvField::plain(QString::number(count - available)),
                           CsvField::inQuotes(g.value(field::IvAvailable).toString()),
                           CsvField::inQuotes(g.value(field::IvCount).toString())});
        }
    });
}

void writeDetailGroup(const QSqlQuery& dealer, const QSqlQuery& g, CsvWriter& out)
{
    out.writeLine({CsvField::inQuotes(dealer.value(field::Name).toString()),
                   CsvField::plain(dealerStatusText(dealer.value(field::DealerStatus).toString())),
                   CsvField::inQuotes(g.value(field::IvDescription).toString()),
                   CsvField::inQuotes(shortDate(g.value(field::IvRcvdDate))),
                   CsvField::inQuotes(g.value(field::IvSerialBeg).toString() + QStringLiteral(" - ") +
                                      g.value(field::IvSerialEnd).toString()),
                   CsvField::plain(QString()),
                   CsvField::plain(QString::number(g.value(field::IvCount).toInt())),
                   CsvField::inQuotes(g.value(field::IvClerk).toString()),
                   CsvField::inQuotes(shortDate(g.value(field::IvPrintDate)))});
}

void writeDetailItem(const QSqlQuery& item, CsvWriter& out)
{
    // Blank cells hold a single space rather than nothing.
    const CsvField blank = CsvField::plain(QStringLiteral(" "));
    out.writeLine({blank, blank, blank, blank, CsvField::plain(item.value(field::IvSerial).toString()),
                   CsvField::plain(statusText(item.value(field::IvStat).toString())), blank,
                   CsvField::plain(item.value(field::IvClerk).toString()),
                   CsvField::plain(shortDate(item.value(field::IvModDate)))});
}

void writeDetail(const DbConnection& db, const DealerReportSelection& s, CsvWriter& out)
{
    out.writeText(QStringLiteral("Dealer Inventory Detail"));
    const SqlCondition groups = seriesAndTimeCondition(s, QStringLiteral("g"));
    // A group qualifies through its items, when any of them is with this dealer; the summary
    // instead matches the group's own IvDealerID.
    QSqlQuery g = db.prepareReading(
        QStringLiteral(
            "SELECT g.* FROM %1 g WHERE EXISTS (SELECT 1 FROM %2 d WHERE d.IvGroupID = g.GroupIdCode "
            "AND d.IvMasterID = g.IvMasterID AND d.IvDealerID = ?) AND %3 ORDER BY g.GroupIdCode")
            .arg(vaultTable("IvGroups"), vaultTable("IvDetail"), groups.sql));
    const SqlCondition clerks = inList(QStringLiteral("d.IvClerk"), s.clerks);
    QSqlQuery item = db.prepareReading(
        QStringLiteral("SELECT d.IvSerial, d.IvStat, d.IvClerk, d.IvModDate FROM %1 d "
                       "WHERE d.IvGroupID = ?%2 ORDER BY d.DetailIdCode")
            .arg(vaultTable("IvDetail"),
                 clerks.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(clerks.sql)));
    forEachDealer(db, s, [&](const QSqlQuery& dealer) {
        rerun(g, QVariantList{dealer.value(field::DealerIdCode)} + groups.params);
        for (bool first = true; g.next(); first = false) {
            if (first)
                out.writeText(kDetailHeadings);
            writeDetailGroup(dealer, g, out);
            rerun(item, QVariantList{g.value(field::GroupIdCode)} + clerks.params);
            while (item.next())
                writeDetailItem(item, out);
        }
    });
}

} // namespace

QString exportDealerInventory(const DbConnection& db, const DealerReportSelection& selection,
                              const QString& fileName)
{
    const QString path = withCsvSuffix(fileName);
    // The writer is opened first, so a path that cannot be written throws before any query runs.
    CsvWriter out(path);
    if (selection.kind == DealerReportSelection::Kind::Summary)
        writeSummary(db, selection, out);
    else
        writeDetail(db, selection, out);
    // Reached only when every line was written; an exception at an earlier step skips it.
    out.commit();
    // Returns the path actually written, which may have gained the .csv suffix.
    return path;
}

} // namespace dv
