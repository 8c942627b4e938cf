/*
 * Lays out the packing list for shipped order rows. A page header carries the agency ID and
 * schedule code. Each dealer group starts a new page with the dealer's ship-to address beside the
 * agency's, a black column heading and a signature footer. Each row gets one detail line, with
 * boxes under Packed By and Received By. agencyAddress supplies the map that the agency block
 * reads.
 */
#include "dealers/packing_list_report.h"

#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/result_row.h"
#include "inventory/vault_sql.h"
#include "report/report_fonts.h"

#include <QSqlQuery>

namespace dv {

using namespace report;

namespace {

// The columns of a detail line: x and width, in points.
struct Column
{
    // Shared by the heading captions and the detail items, so each caption sits over its values.
    qreal x, width;
};
constexpr Column kQuantity{0, 60};
constexpr Column kDescription{70, 190};
constexpr Column kSeries{265, 135};
constexpr Column kPackedBy{405, 65};
constexpr Column kReceivedBy{475, 65};
// The height of one text line; address lines and the contact are placed in steps of it.
constexpr qreal kLine = 14;

QString text(const Context& c, const QString& name)
{
    return c.text(name);
}

// An address block of bold lines from `top` down: name, address lines, city line, phone.
void addAddress(Band& band, qreal x, qreal top, qreal width,
                const std::function<QVariant(const Context&, const QString&)>& value)
{
    const QList<TextFunction> lines{
        [value](const Context& c) { return value(c, field::Name).toString(); },
        [value](const Context& c) { return value(c, field::Address1).toString(); },
        [value](const Context& c) { return value(c, field::Address2).toString(); },
        [value](const Context& c) {
            return cityLine(value(c, field::City).toString(), value(c, field::State).toString(),
                            value(c, field::Zip).toString());
        },
        [value](const Context& c) { return value(c, field::Phone).toString(); }};
    // Line i sits i line heights below top: the city line (i = 3) is at top + 42 and the phone
    // line at top + 56.
    for (qsizetype i = 0; i < lines.size(); ++i)
        band.add(Item::calc(lines[i]).at(x, top + i * kLine, width, kLine).font(sansFont(10, true)));
}

void addPageHeader(Report& r)
{
    const qreal w = r.width();
    // The 48-point header holds the title centred across the page, the ID and SCHED values on two
    // rows at the left, and the print date right-aligned in the last 160 points.
    r.pageHeader.setHeight(48)
        .add(Item::text(QStringLiteral("Packing List")).at(0, 0, w, 26).font(sansFont(18, true)).center())
        .add(Item::text(QStringLiteral("ID #")).at(0, 4, 40, kLine).font(sansFont(10)))
        .add(Item::field(field::AgencyId).at(42, 4, 100, kLine).font(sansFont(10, true)))
        .add(Item::text(QStringLiteral("SCHED:")).at(0, 20, 42, kLine).font(sansFont(10)))
        .add(Item::field(field::SchedCode).at(42, 20, 100, kLine).font(sansFont(10, true)))
        .add(Item::format(QStringLiteral("Printed: {date}"))
                 .at(w - 160, 4, 160, kLine)
                 .font(sansFont(10))
                 .right());
}

void addDealerGroup(Report& r, const QVariantMap& agency)
{
    const qreal w = r.width();
    // Grouped on the dealer key; each group starts a new page, repeats its headers on any page it
    // runs onto, and puts its signature footer at the bottom of the page.
    Group& dealer = r.addGroup(field::DealerIdCode);
    dealer.newPage = true;
    dealer.repeatHeaders = true;
    dealer.footerAtBottom = true;
    Band& address = dealer.addHeader(6 * kLine + 12);
    address.add(Item::text(QStringLiteral("Ship To:")).at(0, 0, 60, kLine).font(sansFont(10)));
    addAddress(address, 60, 0, 220, [](const Context& c, const QString& name) { return c.value(name); });
    // The agency map is captured by value, so every dealer's page prints the same sender.
    addAddress(address, w - 230, 0, 150,
               [agency](const Context&, const QString& name) { return agency.value(name); });
    // The contact goes on the fourth address row (4 * 14 = 56), just right of the agency block,
    // which ends 80 points from the edge.
    address.add(Item::text(agency.value(field::Contact).toString())
                    .at(w - 80, 4 * kLine, 80, kLine)
                    .font(sansFont(10, true)));

    Band& heading = dealer.addHeader(18).fill(Qt::black);
    const auto headingItem = [](const QString& caption, Column column) {
        return Item::text(caption)
            .at(column.x, 2, column.width, kLine)
            .font(sansFont(10, true))
            .color(Qt::white);
    };
    heading.add(headingItem(QStringLiteral("Quantity"), kQuantity).right())
        .add(headingItem(QStringLiteral("Description"), kDescription))
        .add(headingItem(QStringLiteral("Series Shipped"), kSeries))
        .add(headingItem(QStringLiteral("Packed By"), kPackedBy).center())
        .add(headingItem(QStringLiteral("Received By"), kReceivedBy).center());

    Band& footer = dealer.addFooter(40);
    const qreal y = 22;
    // Each caption sits 12 points above its rule at y = 22, and the last rule runs to the page
    // width.
    footer.add(Item::text(QStringLiteral("Received By")).at(0, y - 12, 70, kLine).font(sansFont(10)))
        .add(Item::line(72, y, 240, y))
        .add(Item::text(QStringLiteral("Signature")).at(250, y - 12, 60, kLine).font(sansFont(10)))
        .add(Item::line(310, y, 440, y))
        .add(Item::text(QStringLiteral("Date")).at(450, y - 12, 30, kLine).font(sansFont(10)))
        .add(Item::line(482, y, w, y));
}

void addDetail(Report& r)
{
    // The two boxes take the whole 22-point height, so consecutive lines stack them into a grid;
    // the quarter-point rule under the text stops at x = 405, where the boxes begin.
    const qreal h = 22;
    Band& detail = r.addDetail(h);
    detail
        .add(
            Item::field(field::IvCount).at(kQuantity.x, 4, kQuantity.width, kLine).font(sansFont(10)).right())
        .add(Item::field(field::IvDescription)
                 .at(kDescription.x, 4, kDescription.width, kLine)
                 .font(sansFont(10)))
        .add(Item::calc([](const Context& c) {
                 // The series is shown as a range when an end number is present, e.g. begin 100
                 // and end 149 give "100-149"; a blank end shows the begin alone.
                 const QString last = text(c, field::IvSerialEnd);
                 return last.isEmpty() ? text(c, field::IvSerialBeg)
                                       : text(c, field::IvSerialBeg) + u'-' + last;
             })
                 .at(kSeries.x, 4, kSeries.width, kLine)
                 .font(sansFont(10)))
        .add(Item::box(kPackedBy.x, 0, kPackedBy.width, h))
        .add(Item::box(kReceivedBy.x, 0, kReceivedBy.width, h))
        .add(Item::line(0, h, kPackedBy.x, h, 0.25));
}

} // namespace

QVariantMap agencyAddress(const DbConnection& db)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY AgencyIdCode LIMIT 1").arg(vaultTable("DVAgency")));
    // This is the agency with the lowest key, or an empty map when there is none, in which case
    // the agency block prints empty lines.
    return q.next() ? resultRow(q, {QStringLiteral("DVAgency")}) : QVariantMap();
}

QString cityLine(const QString& city, const QString& state, const QString& zip)
{
    // Joins the parts with single spaces and keeps empty ones, so a blank state leaves two spaces
    // between city and zip.
    return city + u' ' + state + u' ' + zip;
}

Report packingListReport(const QList<QVariantMap>& rows, const QVariantMap& agency)
{
    Report r;
    r.name = QStringLiteral("Packing List");
    r.rows = std::make_shared<RowList>(rows);
    // With no rows, nothing is printed.
    r.printWhenEmpty = false;
    addPageHeader(r);
    addDealerGroup(r, agency);
    addDetail(r);
    r.pageFooter.setHeight(16).add(
        Item::format(QStringLiteral("Page {page}")).at(0, 2, r.width(), 12).font(sansFont(9)).center());
    return r;
}

} // namespace dv
