/*
 * Builds the report layouts for dealer inventory and for the dealer listing. Both inventory
 * reports share one FROM clause from groupJoin and one WHERE from groupCondition, and they feed an
 * SqlRowSource. They break into a group per DealerIdCode whose header bands print the dealer band
 * and the grey headings; the Detail report adds a second break per group, so items print under
 * their group's line. Each SELECT orders by the break columns first, in the same order, so a
 * dealer's rows come together under one header. The aliases Used, ItemClerk and ItemModDate are
 * the names the report items read.
 */
#include "dealers/dealer_inventory_reports.h"

#include "core/vocabularies.h"
#include "database/data_module.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/sql_row_source.h"
#include "inventory/column_report.h"
#include "inventory/vault_sql.h"
#include "report/report_fonts.h"

namespace dv {

using namespace report;

namespace {

// Fill of every heading band and of the listing's column header.
const QColor kGrey(0xc0, 0xc0, 0xc0);
// These must match the AS names in the SELECTs below, since the cells read the columns by these
// names.
const QString kUsed = QStringLiteral("Used");
const QString kItemClerk = QStringLiteral("ItemClerk");
const QString kItemModDate = QStringLiteral("ItemModDate");

// The dealers (n) and their groups (g) whose template is not retired, with the
// groups' items (d) when asked for, that meet `where`.
QString groupJoin(const SqlCondition& where, bool withItems)
{
    // Inner joins: dealers without groups, groups without master or template rows, and, when items
    // are joined, groups without items drop out.
    const QString items =
        withItems ? QStringLiteral(" JOIN %1 d ON d.IvGroupID = g.GroupIdCode").arg(vaultTable("IvDetail"))
                  : QString();
    // where.sql follows AND with no check; groupCondition always adds the time part, so it is
    // never empty here. A NULL IvRetired counts as not retired.
    return QStringLiteral(
               "FROM %1 n JOIN %2 g ON g.IvDealerID = n.DealerIdCode "
               "JOIN %3 m ON m.MasterIdCode = g.IvMasterID JOIN %4 t ON t.TemplateIdCode = m.TemplateID%5 "
               "WHERE (t.IvRetired IS NULL OR t.IvRetired <> 'Y') AND %6")
        .arg(vaultTable("DVDealer"), vaultTable("IvGroups"), vaultTable("IvMaster"), vaultTable("IvTplate"),
             items, where.sql);
}

// The selection's dealers, and their groups of the chosen series, by the chosen
// clerks, changed in the period.

SqlCondition groupCondition(const DealerReportSelection& s)
{
    // Starts from the dealer part on alias n; each andAlso wraps its piece in parentheses, and
    // empty series or clerk lists add no filter.
    SqlCondition c = dealerCondition(s, QStringLiteral("n"));
    c.andAlso(inList(QStringLiteral("g.IvDescription"), s.seriesDescriptions));
    c.andAlso(inList(QStringLiteral("g.IvClerk"), s.clerks));
    c.andAlso(timeCondition(s, QStringLiteral("g")));
    return c;
}

struct Heading
{
    QString text;
    qreal x;
    qreal width;
};

// Each heading sits 2 points below the top of the 16-point grey band, in a bold 12-point-high box.
Band headingBand(const QList<Heading>& headings, qreal pointSize = 9)
{
    Band band;
    band.setHeight(16).fill(kGrey);
    for (const Heading& h : headings)
        band.add(Item::text(h.text).at(h.x, 2, h.width, 12).font(sansFont(pointSize, true)));
    return band;
}

// With printWhenEmpty false, no page comes out when the query returns no rows. The footer's right
// item starts at the width minus 150, so its right edge meets the page's.
Report landscapeReport(const QString& title, std::shared_ptr<const RowSource> rows)
{
    Report r;
    r.name = title;
    r.page.orientation = Orientation::Landscape;
    r.rows = std::move(rows);
    r.printWhenEmpty = false;
    const qreal w = r.width();
    r.title.setHeight(30).add(Item::text(title).at(0, 0, w, 22).font(sansFont(14, true)).center());
    r.pageFooter.setHeight(16)
        .add(Item::format(QStringLiteral("{date} {time}")).at(0, 3, 250, 12).font(sansFont(8)))
        .add(Item::format(QStringLiteral("Page {page}")).at(w - 150, 3, 150, 12).font(sansFont(8)).right());
    return r;
}

Item cell(Item item, qreal x, qreal width)
{
    // Top 1 and height 13, so a cell fits both the 14- and the 15-point bands.
    return item.at(x, 1, width, 13).font(sansFont(9));
}

} // namespace

Report dealerInventorySummary(const DbConnection& db, const DealerReportSelection& selection)
{
    const SqlCondition where = groupCondition(selection);
    // Used is worked out by the database: a group with IvCount 50 and IvAvailable 12 prints Used
    // 38.
    const QString sql =
        QStringLiteral("SELECT n.DealerIdCode, n.Name, n.DMVLicense, g.IvDescription, g.IvRcvdDate, "
                       "g.IvSerialBeg, g.IvSerialEnd, g.IvCount, g.IvAvailable, "
                       "g.IvCount - g.IvAvailable AS Used, g.IvClerk, g.IvModDate %1 "
                       "ORDER BY n.Name, n.DealerIdCode, g.GroupIdCode")
            .arg(groupJoin(where, false));
    Report r = landscapeReport(QStringLiteral("Dealer Inventory Summary"),
                               std::make_shared<SqlRowSource>(db, sql, where.params));
    const qreal w = r.width();
    // Breaks on DealerIdCode while rows are ordered by name first; the id after the name keeps two
    // dealers of one name from merging.
    Group& dealer = r.addGroup(field::DealerIdCode);
    dealer.addHeader(18).fill(Qt::black).add(Item::format(QStringLiteral("{Name} - {DMVLicense}"))
                                                 .at(4, 2, w - 8, 14)
                                                 .font(sansFont(10, true))
                                                 .color(Qt::white));
    // Headers print in the order added: the black name band, then these headings.
    dealer.headers.append(headingBand({{QStringLiteral("Series"), 0, 150},
                                       {QStringLiteral("Received"), 155, 65},
                                       {QStringLiteral("Serial Numbers"), 225, 150},
                                       {QStringLiteral("Used"), 380, 45},
                                       {QStringLiteral("Onhand"), 430, 50},
                                       {QStringLiteral("Total"), 485, 45},
                                       {QStringLiteral("Issued By"), 540, 70},
                                       {QStringLiteral("Issued Date"), 615, 70}}));
    r.addDetail(15)
        .add(cell(Item::field(field::IvDescription), 0, 150).bold())
        .add(cell(Item::date(field::IvRcvdDate), 155, 65).italic())
        .add(cell(Item::format(QStringLiteral("{IvSerialBeg}-{IvSerialEnd}")), 225, 150))
        .add(cell(Item::field(kUsed), 380, 40).right())
        .add(cell(Item::field(field::IvAvailable), 430, 45).right())
        .add(cell(Item::field(field::IvCount), 485, 40).right())
        .add(cell(Item::field(field::IvClerk), 540, 70))
        .add(cell(Item::date(field::IvModDate), 615, 70));
    return r;
}

Report dealerInventoryDetail(const DbConnection& db, const DealerReportSelection& selection)
{
    // The clerk and period filters apply twice, to the group through groupCondition and to each
    // item, so an item shows only when both match. Splitting itemStatuses on the empty string
    // gives one value per letter: "USATMDRG" gives eight; an empty string gives none and so no
    // status filter.
    SqlCondition where = groupCondition(selection);
    where.andAlso(inList(QStringLiteral("d.IvClerk"), selection.clerks));
    where.andAlso(timeCondition(selection, QStringLiteral("d")));
    where.andAlso(
        inList(QStringLiteral("d.IvStat"), selection.itemStatuses.split(QString(), Qt::SkipEmptyParts)));
    const QString sql =
        QStringLiteral(
            "SELECT n.DealerIdCode, n.Name, n.DMVLicense, n.DealerStatus, g.GroupIdCode, g.IvDescription, "
            "g.IvRcvdDate, g.IvSerialBeg, g.IvSerialEnd, g.IvCount, g.IvClerk, g.IvModDate, d.IvSerial, "
            "d.IvStat, d.IvClerk AS ItemClerk, d.IvModDate AS ItemModDate %1 "
            "ORDER BY n.Name, n.DealerIdCode, g.GroupIdCode, d.DetailIdCode")
            .arg(groupJoin(where, true));
    Report r = landscapeReport(QStringLiteral("Dealer Inventory Detail Status"),
                               std::make_shared<SqlRowSource>(db, sql, where.params));
    Group& dealer = r.addGroup(field::DealerIdCode);
    // A thin 6-point black rule separates dealers; the dealer's name prints on each group line
    // instead.
    dealer.addHeader(6).fill(Qt::black);
    // Ten columns across the landscape page (720 points), headed in a smaller type;
    // the dealer's name and the series wrap onto a second line rather than run
    // into the next column.
    dealer.headers.append(headingBand({{QStringLiteral("Dealer Name"), 0, 128},
                                       {QStringLiteral("Dealer ID"), 130, 56},
                                       {QStringLiteral("Dealer Status"), 188, 62},
                                       {QStringLiteral("Series Type"), 252, 100},
                                       {QStringLiteral("Received Date"), 354, 64},
                                       {QStringLiteral("Series Serial #"), 420, 96},
                                       {QStringLiteral("Status"), 518, 52},
                                       {QStringLiteral("Batch Size"), 572, 48},
                                       {QStringLiteral("Issued By"), 622, 44},
                                       {QStringLiteral("Issued Date"), 664, 56}},
                                      8));
    // One header line per group: the dealer columns repeat on each, and the Status column at 518
    // is left empty here, filled only on the item lines.
    r.addGroup(field::GroupIdCode)
        .addHeader(15)
        .add(cell(Item::field(field::Name), 0, 128).bold().wrap(true))
        .add(cell(Item::field(field::DMVLicense), 130, 56).bold())
        .add(cell(Item::calc([](const Context& c) { return dealerStatusText(c.text(field::DealerStatus)); }),
                  188, 62)
                 .bold())
        .add(cell(Item::field(field::IvDescription), 252, 100).bold().wrap(true))
        .add(cell(Item::date(field::IvRcvdDate), 354, 64).italic())
        .add(cell(Item::format(QStringLiteral("{IvSerialBeg} - {IvSerialEnd}")), 420, 96).italic())
        .add(cell(Item::field(field::IvCount), 572, 40).italic().right())
        .add(cell(Item::field(field::IvClerk), 622, 44).bold())
        .add(cell(Item::date(field::IvModDate), 664, 56).bold());
    // Item lines fill only the serial, status, clerk and date columns, with the serial under the
    // group line's serial range.
    r.addDetail(14)
        .add(cell(Item::field(field::IvSerial), 420, 96))
        .add(cell(Item::calc([](const Context& c) { return statusText(c.text(field::IvStat)); }), 518, 52))
        .add(cell(Item::field(kItemClerk), 622, 44))
        .add(cell(Item::date(kItemModDate), 664, 56));
    return r;
}

Report dealerInventoryReport(const DbConnection& db, const DealerReportSelection& selection)
{
    // Any kind other than Summary gives the Detail report.
    return selection.kind == DealerReportSelection::Kind::Summary ? dealerInventorySummary(db, selection)
                                                                  : dealerInventoryDetail(db, selection);
}

Report dealerListing(const DbConnection& db)
{
    // The left join on the smallest ContactIdCode gives one row per dealer: a dealer with several
    // contacts appears once, and one with none still appears, with blank contact columns.
    // ContactName is aliased so it does not clash with the dealer's Name.
    const QString sql =
        QStringLiteral(
            "SELECT n.Name AS DealerName, c.Name AS ContactName, c.Title, c.Phone, c.Ext FROM %1 n "
            "LEFT JOIN %2 c ON c.ContactIdCode = (SELECT MIN(f.ContactIdCode) FROM %2 f "
            "WHERE f.DealerID = n.DealerIdCode) ORDER BY n.Name, n.DealerIdCode")
            .arg(vaultTable("DVDealer"), vaultTable("DVContct"));
    Report r = columnReport(QStringLiteral("ZEB Agency Dealer Listing"),
                            {{QStringLiteral("DEALER NAME"), field::DealerName, 0, 188},
                             {QStringLiteral("CONTACT"), QStringLiteral("ContactName"), 190, 128},
                             {QStringLiteral("TITLE"), field::Title, 320, 110},
                             {QStringLiteral("PHONE"), field::Phone, 432, 76},
                             {QStringLiteral("EXT"), field::Ext, 510, 30}},
                            std::make_shared<SqlRowSource>(db, sql), QStringLiteral("{date} {time}"));
    // columnReport's result is then adjusted: nothing prints when empty, and the column header
    // gets the grey of the inventory reports.
    r.printWhenEmpty = false;
    r.columnHeader.fill(kGrey);
    return r;
}

} // namespace dv
