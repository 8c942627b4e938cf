/*
 * Plays the ZEB host for the practice agency. It reads dealers, templates and the items held at
 * dealers from the agency database, then writes the files the host would leave in the reports
 * folder. Orders and the status batch are Vura records built by vuraRecord; the two reports are
 * fixed-width 80-column pages; the dealer file is pipe-separated. writePracticeHostFiles drives it
 * all: the order and batch builders query the database themselves, while the stored dealers are
 * read once for both reports. Each file goes through writeHostFile, which replaces it whole or
 * throws dv::Error.
 */
#include "app/practice_host_files.h"

#include "app/practice_agency_content.h"
#include "core/errors.h"
#include "database/data_module.h"
#include "database/field_names.h"
#include "dealers/order_import.h"
#include "host/dealer_update.h"
#include "host/host_file_names.h"
#include "host/inventory_batch.h"
#include "host/vura_record.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>

namespace dv {

// Year, month and day with no separators; for example, 15 March 2024 becomes "20240315".
QString hostDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString hostClerk()
{
    return QStringLiteral("ZEBOPS04");
}

// Once one write fails, `written` stays false and the remaining lines are skipped. commit() runs
// only after every line was written, so a failed run leaves any earlier file untouched, because
// QSaveFile discards its temporary file when it is not committed.
void writeHostFile(const QString& reportsFolder, const QString& name, const QStringList& lines)
{
    QSaveFile file(hostFilePath(reportsFolder, name));
    bool written = file.open(QIODevice::WriteOnly);
    for (const QString& line : lines)
        written = written && file.write(line.toLatin1() + "\r\n") >= 0;
    if (!written || !file.commit())
        throw Error(
            QStringLiteral("The host file %1 could not be written: %2").arg(name, file.errorString()));
}

// Starts from the blank record and writes each (field number, value) pair in the order given.
QString vuraRecord(const QList<QPair<int, QString>>& fields)
{
    QString record = vura::blankRecord();
    for (const auto& [field, value] : fields)
        vura::writeField(record, field, value);
    return record;
}

namespace {

using namespace practice;

// Taken once, when the program loads, so every order and batch line carries the same clerk.
const QString kHostClerk = hostClerk();
constexpr int kReportWidth = 80;

struct PracticeDealer
{
    QString zebCode;
    QString name;
    QString licence;
};

// Ordered by ZEBCode, so the dealer positions used in orderRecords and the rows of both reports
// follow that order.
QList<PracticeDealer> storedDealers(const DbConnection& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT ZEBCode, Name, DMVLicense FROM DVDealer ORDER BY ZEBCode"));
    QList<PracticeDealer> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

// Throws when no template has this description, so a missing template stops the whole file set
// before anything more is written.
QString tagCodeOf(const DbConnection& db, const QString& description)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT IvTagCode FROM IvTplate WHERE IvDescription = ?"), {description});
    if (!q.next())
        throw Error(QStringLiteral("The practice agency has no template %1.").arg(description));
    return q.value(0).toString();
}

// Purchase orders: (dealer's place among the stored dealers, template, units).
QStringList orderRecords(const DbConnection& db, const QDate& today)
{
    struct Order
    {
        int dealer;
        QString description;
        int units;
    };
    // The orders index up to position 9, so at least ten stored dealers are needed.
    const QList<PracticeDealer> dealers = storedDealers(db);
    // Millbrook asks for more motorcycle plates than the vault holds: a back order.
    const QList<Order> orders{{0, kPassenger, 100},
                              {0, yearDecal(today.year()), 150},
                              {1, kPassenger, 50},
                              {3, kCommercialTruck, 50},
                              {4, monthDecal(today.year()), 60},
                              {5, kMotorcycle, 200},
                              {7, kUniversalForms, 40},
                              {9, kDealerPlate, 15}};
    QStringList records;
    for (qsizetype i = 0; i < orders.size(); ++i) {
        const PracticeDealer& dealer = dealers.at(orders[i].dealer);
        // Field 11 is the order number: characters 2–5 of today's host date, then i + 101 padded
        // to three digits. For example, on 20240315 the first order is "2403101" and the eighth is
        // "2403108". Field 12 dates each order yesterday.
        records.append(vuraRecord(
            {{2, dealer.zebCode},
             {3, tagCodeOf(db, orders[i].description)},
             {4, QString::number(orders[i].units)},
             {9, dealer.licence},
             {10, kHostClerk},
             {11,
              QStringLiteral("%1%2").arg(hostDate(today).mid(2, 4)).arg(i + 101, 3, 10, QLatin1Char('0'))},
             {12, hostDate(today.addDays(-1))}}));
    }
    return records;
}

// The items at dealers that the host could report on (shipped or received), group by
// group in the order shipped.
QList<QStringList> serialsAtDealers(const DbConnection& db)
{
    // Items with status G or S in a group above zero, sorted so that each group's rows arrive
    // together.
    QSqlQuery q = db.exec(QStringLiteral("SELECT IvGroupID, IvSerial FROM IvDetail WHERE IvGroupID > 0 AND "
                                         "IvStat IN ('G', 'S') ORDER BY IvGroupID, DetailIdCode"));
    QList<QStringList> groups;
    // Starts at -1, which no selected group id can equal, so the first row always opens a group.
    int group = -1;
    while (q.next()) {
        if (q.value(0).toInt() != group) {
            group = q.value(0).toInt();
            groups.append(QStringList());
        }
        groups.last().append(q.value(1).toString());
    }
    return groups;
}

// Two lines of each status letter, 1 to 4 items each, taken from the dealers' groups in
// turn (a group's items in order, no item twice).
QStringList batchRecords(const DbConnection& db, const QDate& today)
{
    const QList<QStringList> groups = serialsAtDealers(db);
    if (groups.isEmpty())
        throw Error(QStringLiteral("The practice agency has no items at dealers for the host's batch."));
    // How many items of each group have been used so far, so that no serial is reported twice.
    QList<int> used(groups.size(), 0);
    QStringList records;
    const QString statuses = QStringLiteral("IOVDMRST");
    // Sixteen passes: each status letter is used at i and at i + 8. Pass i takes 1 + i % 4 items
    // from group i % groups. With three groups, group 0 gives 1 item, group 1 gives 2, group 2
    // gives 3, and group 0 then gives items 2–5. A pass that finds its group used up is skipped,
    // which drops that status line.
    for (int i = 0; i < 2 * statuses.size(); ++i) {
        const int g = i % int(groups.size());
        const int count = qMin(1 + i % 4, int(groups[g].size()) - used[g]);
        if (count <= 0)
            continue;
        const QStringList serials = groups[g].mid(used[g], count);
        used[g] += count;
        // Field 13 cycles through 1, 2 and 3. The record gives only the first and last serial of
        // the run, plus its count.
        records.append(vuraRecord({{0, hostDate(today.addDays(-1))},
                                   {4, QString::number(count)},
                                   {6, serials.first()},
                                   {7, serials.last()},
                                   {8, statuses.at(i % statuses.size())},
                                   {13, QString::number(1 + i % 3)},
                                   {14, kHostClerk}}));
    }
    return records;
}

// A line of a host report: padded with blanks to the report's width, as the host sends it.
QString reportLine(const QString& text)
{
    // Pads to 80 columns and cuts anything longer, so every line is exactly the report width.
    return text.leftJustified(kReportWidth, QLatin1Char(' '), true);
}

QStringList reportHeading(const QString& title, const QDate& day, int page)
{
    // The title is left-aligned in 40 columns, and the page number is right-aligned in 4 columns.
    return {reportLine(QStringLiteral("ZEB HOST SERVICES          %1").arg(title, -40) +
                       QStringLiteral("PAGE %1").arg(page, 4)),
            reportLine(QStringLiteral("AGENCY V1201  ASHFORD COUNTY TAG AGENCY       RUN DATE %1")
                           .arg(day.toString(QStringLiteral("MM/dd/yyyy")))),
            reportLine(QString())};
}

// The daily bundle report: a page of the bundles the dealers sent in.
QStringList bundleReport(const QList<PracticeDealer>& dealers, const QDate& day)
{
    QStringList lines = reportHeading(QStringLiteral("DAILY BUNDLE REPORT"), day, 1);
    lines
        << reportLine(QStringLiteral("BUNDLE  DEALER    DEALER NAME                  ITEMS  ISSUED  VOIDED"))
        << reportLine(QStringLiteral("------  --------  ---------------------------  -----  ------  ------"));
    int items = 0, issued = 0, voided = 0;
    for (qsizetype i = 0; i < dealers.size(); ++i) {
        // Made-up counts: n = 6 + (i·7 mod 19), with one voided item for every third dealer
        // starting at the second. For example, i = 1 gives 13 items, 12 issued and 1 voided; i = 3
        // gives 8 items with none voided.
        const int n = 6 + int(i * 7 % 19), v = int(i % 3 == 1);
        items += n;
        issued += n - v;
        voided += v;
        // The bundle number is dayOfYear·100 + i + 1, padded to six digits; the first bundle on
        // day 45 is 004501.
        lines << reportLine(QStringLiteral("%1  %2  %3  %4  %5  %6")
                                .arg(day.dayOfYear() * 100 + int(i) + 1, 6, 10, QLatin1Char('0'))
                                .arg(dealers[i].zebCode, -8)
                                .arg(dealers[i].name.left(27), -27)
                                .arg(n, 5)
                                .arg(n - v, 6)
                                .arg(v, 6));
    }
    lines << reportLine(QString())
          << reportLine(QStringLiteral("TOTALS  %1 BUNDLES%2  %3  %4")
                            .arg(dealers.size(), 3)
                            .arg(items, 28)
                            .arg(issued, 6)
                            .arg(voided, 6))
          << reportLine(QStringLiteral("*** END OF REPORT ***"));
    return lines;
}

// The inventory issuance summary: two pages, the second after a form feed.
QStringList issuanceReport(const QList<PracticeDealer>& dealers, const QStringList& tagCodes,
                           const QDate& day)
{
    QStringList lines;
    int page = 1;
    int row = 0;
    const QString title = QStringLiteral("INVENTORY ISSUANCE SUMMARY");
    for (const PracticeDealer& dealer : dealers) {
        // A page break is checked only before a dealer, so a dealer's lines never split across
        // pages. Each dealer adds one row per tag code plus a blank row, so with four tag codes
        // nine dealers (45 rows) fill a page.
        if (row == 0 || row >= 45) {
            if (row != 0)
                lines.append(QStringLiteral("\f"));
            lines << reportHeading(title, day, page++)
                  << reportLine(QStringLiteral("DEALER    TAG CODE  ON HAND  ISSUED  RETURNED"))
                  << reportLine(QStringLiteral("--------  --------  -------  ------  --------"));
            row = 0;
        }
        for (qsizetype t = 0; t < tagCodes.size(); ++t, ++row) {
            // The seed is the number after the code's first character plus 31 per tag code. For
            // example, "D1005" with t = 0 prints 35 on hand, 16 issued and 1 returned.
            const int seed = int(dealer.zebCode.mid(1).toInt() + t * 31);
            // Only a dealer's first line shows its code.
            lines << reportLine(QStringLiteral("%1  %2  %3  %4  %5")
                                    .arg(t == 0 ? dealer.zebCode : QString(), -8)
                                    .arg(tagCodes[t], -8)
                                    .arg(seed % 97, 7)
                                    .arg(seed % 23, 6)
                                    .arg(seed % 4, 8));
        }
        lines << reportLine(QString());
        ++row;
    }
    lines << reportLine(QStringLiteral("*** END OF REPORT ***"));
    return lines;
}

// The dealer file: each dealer as the host holds it, and one the agency does not know yet.
QStringList dealerFileLines(const DbConnection& db, const QDate& today)
{
    // Mailing address fields fall back to the street address where they are null.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT ZEBCode, DMVLicense, AgencyID, Name, COALESCE(MailAddress1, Address1), MailAddress2, "
        "COALESCE(MailCity, City), COALESCE(MailState, State), COALESCE(MailZip, Zip), Phone, PhoneFax, "
        "InstallDate FROM DVDealer ORDER BY ZEBCode"));
    QStringList lines;
    while (q.next()) {
        QStringList fields;
        // The first eleven columns are copied as stored; the install date is then turned from ISO
        // form into MM/dd/yyyy.
        for (int i = 0; i < 11; ++i)
            fields.append(q.value(i).toString());
        fields
            << QDate::fromString(q.value(11).toString(), Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy"))
            << QStringLiteral("A");
        lines.append(fields.join(QLatin1Char('|')));
    }
    // The extra dealer is marked "P" and dated today.
    lines.append(
        QStringLiteral("D8130|DL-0073345|A12|LAKESHORE RV CENTER|PO BOX 905||KESTREL BAY|DV|40614-0905|"
                       "(555) 201-7700|(555) 201-7701|%1 00:00:00|P")
            .arg(today.toString(QStringLiteral("MM/dd/yyyy"))));
    return lines;
}

} // namespace

void writePracticeHostFiles(DataModule& dm, const QString& reportsFolder, const QDate& today)
{
    const DbConnection& db = dm.connection();
    // The folder is created first so that the saves below have somewhere to go. If a step throws,
    // the files already written stay and the later ones are not written.
    QDir().mkpath(reportsFolder);
    writeHostFile(reportsFolder, orderFileName(), orderRecords(db, today));
    writeHostFile(reportsFolder, inventoryBatchFileName(), batchRecords(db, today));
    const QList<PracticeDealer> dealers = storedDealers(db);
    // The bundle report is dated yesterday and the issuance report today, so the two reports get
    // different dvreports names.
    writeHostFile(reportsFolder, QStringLiteral("dvreports.") + hostDate(today.addDays(-1)),
                  bundleReport(dealers, today.addDays(-1)));
    QStringList tagCodes;
    // The issuance report's columns follow this order of templates.
    for (const QString& description :
         {kPassenger, kCommercialTruck, yearDecal(today.year()), monthDecal(today.year())})
        tagCodes.append(tagCodeOf(db, description));
    writeHostFile(reportsFolder, QStringLiteral("dvreports.") + hostDate(today),
                  issuanceReport(dealers, tagCodes, today));
    writeHostFile(reportsFolder, kDealerFileName, dealerFileLines(db, today));
}

} // namespace dv
