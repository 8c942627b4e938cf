/*
 * Builds the five vault reports, each from one query and a band layout. basicReport fills in the
 * retired and description filters and hands the SQL, with the descriptions bound, to a row source.
 * Each builder then adds its title, column headings, groups, detail line and page footer. Columns
 * are placed with placeColumns before any band uses their positions. vaultReport picks the builder
 * by kind, and vaultReportTitle gives the name each report prints.
 */
#include "inventory/vault_reports.h"

#include "core/vocabularies.h"
#include "database/field_names.h"
#include "database/sql_row_source.h"
#include "report/columns.h"
#include "report/report_fonts.h"

namespace dv {

using namespace report;

namespace {

// Field widths in characters where the field is not one character column of the schema.
constexpr int descriptionChars = 35;
constexpr int serialChars = 10;
// Serials are ten characters wide, and a range is two serials plus the hyphen between them: 21 in
// all.
constexpr int rangeChars = 2 * serialChars + 1;
constexpr int countChars = 7;
constexpr int dateChars = 10;
constexpr int statusChars = 10;
constexpr int dealerIdChars = 5;
constexpr int clerkChars = 8;
constexpr int dealerNameChars = 35;

// Rows of the report bands, in points.
constexpr qreal lineHeight = 13;
// Heading rows are two points taller than body lines, to fit the larger bold heading font.
constexpr qreal headingHeight = 15;

QFont bodyFont()
{
    return sansFont(9);
}

QFont headingFont()
{
    return sansFont(10, true);
}

// A template's retired flag: blank (NULL) counts as not retired.
QString activeTemplate(const char* alias)
{
    // For alias D this gives "(D.IvRetired IS NULL OR D.IvRetired <> 'Y')". The NULL test is
    // needed because a comparison with NULL is never true.
    return QStringLiteral("(%1.IvRetired IS NULL OR %1.IvRetired <> 'Y')").arg(QLatin1String(alias));
}

// " AND (D.IvDescription IN (?, ?))" for the selected descriptions; empty for all.
QString descriptionFilter(const char* alias, const QStringList& descriptions)
{
    // No descriptions means no filter, and the query text then ends its condition at the retired
    // test.
    if (descriptions.isEmpty())
        return QString();
    const QStringList marks(descriptions.size(), QStringLiteral("?"));
    // The leading AND joins this onto the retired test, which comes just before it in the query
    // text.
    return QStringLiteral(" AND (%1.IvDescription IN (%2))")
        .arg(QLatin1String(alias), marks.join(QStringLiteral(", ")));
}

QVariantList bound(const QStringList& descriptions)
{
    // The values keep the order of the question marks, so each description binds to its own mark
    // and is never spliced into the SQL text.
    QVariantList params;
    for (const QString& d : descriptions)
        params.append(d);
    return params;
}

// A report's query: %1 stands for the retired test of the template table named
// `templateAlias`, %2 for the filter on the descriptions of `descriptionAlias`.
struct Query
{
    const char* sql;
    const char* templateAlias;
    const char* descriptionAlias;
};

// Detail and In Vault go without DISTINCT: DetailIdCode tells every row apart
// already, and DISTINCT would make the database sort every item before
// handing out the first.
const Query levelsQuery{"SELECT DISTINCT D.IvDescription, SUM(d1.IvCount) AS IvCount, SUM(d1.IvAvailable) AS "
                        "IvAvailable FROM IvTplate D, IvMaster d1 "
                        "WHERE (d1.TemplateID = D.TemplateIdCode) AND %1%2 "
                        "GROUP BY D.IvDescription ORDER BY D.IvDescription",
                        "D", "D"};
// Lists only groups with status G, one line per group with its dealer's name.
const Query shippingQuery{
    "SELECT DISTINCT d.IvStat, d.IvDescription, d.IvSerialBeg, d.IvSerialEnd, d.IvCount, "
    "d2.Name FROM IvGroups d, IvMaster d1, DVDealer d2, IvTplate itp "
    "WHERE (d.IvStat = 'G') AND (d1.MasterIdCode = d.IvMasterID) "
    "AND (d2.DealerIdCode = d.IvDealerID) AND (d1.TemplateID = itp.TemplateIdCode) AND %1%2 "
    "ORDER BY d.IvDescription, d.IvSerialBeg, d.IvSerialEnd, d.IvCount, d2.Name",
    "itp", "d"};
const Query detailQuery{
    "SELECT d.IvDealerID, d.IvSerial, d.DetailIdCode, d.IvStat, d.IvControlID, d.IvModDate, "
    "d.IvClerk, D2.IvDescription FROM IvDetail d, IvMaster d1, IvTplate D2 "
    "WHERE (d1.MasterIdCode = d.IvMasterID) AND (D2.TemplateIdCode = d1.TemplateID) AND %1%2 "
    "ORDER BY D2.IvDescription, d.DetailIdCode",
    "D2", "D2"};
// One line per series of each active template, with its serial range, counts and date received.
const Query summaryQuery{"SELECT DISTINCT D.IvDescription, d1.IvSerialBeg, d1.IvSerialEnd, d1.IvCount, "
                         "d1.IvAvailable, d1.IvRcvdDate FROM IvTplate D, IvMaster d1 "
                         "WHERE (d1.TemplateID = D.TemplateIdCode) AND %1%2 "
                         "ORDER BY D.IvDescription, d1.IvSerialBeg, d1.IvSerialEnd",
                         "D", "D"};
// The available items, series by series in the order received.
const Query inVaultQuery{
    "SELECT d.TemplateIdCode, d.IvDescription, d.IvType, d1.TemplateID, d1.IvAvailable, "
    "D2.IvMasterID, D2.IvSerial, D2.IvStat, D2.DetailIdCode "
    "FROM IvTplate d, IvMaster d1, IvDetail D2 "
    "WHERE (d1.TemplateID = d.TemplateIdCode) AND (D2.IvMasterID = d1.MasterIdCode) "
    "AND (D2.IvStat = 'A') AND %1%2 ORDER BY d1.TemplateID, D2.IvMasterID, D2.DetailIdCode",
    "d", "d"};

// "<beginning>-<ending>" of the record's series or group.
TextFunction serialRange()
{
    return [](const Context& c) {
        // Example: a series from 1000 to 1999 shows as "1000-1999".
        return c.text(field::IvSerialBeg) + QLatin1Char('-') + c.text(field::IvSerialEnd);
    };
}

// IvCount - IvAvailable: the units of the series that have left the vault.
TextFunction unitsGone()
{
    return [](const Context& c) {
        // Example: a count of 500 with 120 available shows 380. A missing value counts as 0.
        return QString::number(c.value(field::IvCount).toLongLong() -
                               c.value(field::IvAvailable).toLongLong());
    };
}

Report basicReport(VaultReportKind kind, const DbConnection& db, const Query& query,
                   const QStringList& descriptions)
{
    Report r;
    r.name = vaultReportTitle(kind);
    // Both arguments go into %1 and %2 in one pass, so text inserted for %1 is not scanned again
    // for a marker.
    const QString sql = QString::fromLatin1(query.sql).arg(
        activeTemplate(query.templateAlias), descriptionFilter(query.descriptionAlias, descriptions));
    // The row source is held through a shared_ptr, so copies of the Report read the same rows.
    r.rows = std::make_shared<SqlRowSource>(db, sql, bound(descriptions));
    return r;
}

void addTitle(Report& r)
{
    // The title band is 30 points high, with the name centred in a 22-point strip across the full
    // width.
    r.title.setHeight(30).add(Item::text(r.name).at(0, 0, r.width(), 22).font(sansFont(14, true)).center());
}

// The date and time of printing at the left, "Page n" at the right (or nothing there).
void addFooter(Report& r, bool pageNumber)
{
    const qreal w = r.width();
    // The 16-point footer has a rule across its top and the date and time in a 200-point box under
    // it.
    r.pageFooter.setHeight(16)
        .add(Item::line(0, 1, w, 1))
        .add(Item::format(QStringLiteral("{date} {time}")).at(0, 3, 200, 12).font(bodyFont()));
    if (pageNumber)
        r.pageFooter.add(
            Item::format(QStringLiteral("Page {page}")).at(w - 150, 3, 150, 12).font(bodyFont()).right());
}

// A band of column headings with a rule under them.
void addHeadingRow(Band& band, const QList<Column>& columns, qreal top, qreal right)
{
    addHeadings(band, columns, headingFont(), top, headingHeight);
    // The rule lies one point under the headings: with top 0 and 15-point headings it is drawn at
    // 16.
    band.add(Item::line(0, top + headingHeight + 1, right, top + headingHeight + 1));
}

Item descriptionHeading()
{
    return Item::field(field::IvDescription).font(headingFont());
}

// A group per description, headed by the description and the column headings
// (again at the top of a page that continues it), and a line per record.
void addDescriptionGroups(Report& r, QList<Column> columns)
{
    // Columns are placed first because both the heading row and the detail values use their
    // positions. The returned right edge is where the rule ends.
    const qreal right = placeColumns(columns, bodyFont(), headingFont(), 12);
    Group& group = r.addGroup(field::IvDescription);
    group.repeatHeaders = true;
    // The header is 42 points high: the description at 6, the headings at 21, their rule at 37,
    // and the rest left as space.
    Band& header = group.addHeader(8 + 2 * headingHeight + 4);
    header.add(descriptionHeading().at(0, 6, r.width(), headingHeight));
    addHeadingRow(header, columns, 6 + headingHeight, right);
    addValues(r.addDetail(lineHeight), columns, bodyFont(), 0, lineHeight);
}

Report levelsReport(const DbConnection& db, const QStringList& descriptions)
{
    // The levels query groups by description and sums its series' counts, so each line covers a
    // whole description.
    Report r = basicReport(VaultReportKind::Levels, db, levelsQuery, descriptions);
    addTitle(r);
    QList<Column> columns{
        Column::field(QStringLiteral("Series"), field::IvDescription, descriptionChars),
        Column::field(QStringLiteral("Received"), field::IvCount, countChars, Qt::AlignRight),
        Column::calc(QStringLiteral("Issued"), unitsGone(), countChars, Qt::AlignRight),
        Column::field(QStringLiteral("In Stock"), field::IvAvailable, countChars, Qt::AlignRight)};
    const qreal right = placeColumns(columns, bodyFont(), headingFont());
    // The band is 21 points high: the 15-point headings, their rule at 16, and space below.
    r.columnHeader.setHeight(headingHeight + 6);
    addHeadingRow(r.columnHeader, columns, 0, right);
    addValues(r.addDetail(lineHeight), columns, bodyFont(), 0, lineHeight);
    addFooter(r, true);
    return r;
}

Report shippingReport(const DbConnection& db, const QStringList& descriptions)
{
    Report r = basicReport(VaultReportKind::Shipping, db, shippingQuery, descriptions);
    addTitle(r);
    addDescriptionGroups(
        r, {Column::field(QStringLiteral("Dealer Name"), field::Name, dealerNameChars),
            Column::calc(QStringLiteral("Serial"), serialRange(), rangeChars),
            Column::field(QStringLiteral("Total"), field::IvCount, countChars, Qt::AlignRight)});
    addFooter(r, true);
    return r;
}

Report detailReport(const DbConnection& db, const QStringList& descriptions)
{
    Report r = basicReport(VaultReportKind::Detail, db, detailQuery, descriptions);
    addTitle(r);
    QList<Column> columns{
        Column::field(QStringLiteral("Serial"), field::IvSerial, serialChars),
        Column::calc(
            QStringLiteral("Status"), [](const Context& c) { return statusText(c.text(field::IvStat)); },
            statusChars),
        Column::calc(
            QStringLiteral("Date"), [](const Context& c) { return c.dateText(field::IvModDate); }, dateChars),
        Column::field(QStringLiteral("Dlr"), field::IvDealerID, dealerIdChars, Qt::AlignRight),
        Column::field(QStringLiteral("User"), field::IvClerk, clerkChars),
        Column::field(QStringLiteral("Transaction ID"), field::IvControlID, serialChars)};
    const qreal right = placeColumns(columns, bodyFont(), headingFont(), 12);
    // The series of the page's first item above the headings.
    r.columnHeader.setHeight(2 * headingHeight + 6);
    r.columnHeader.add(descriptionHeading().at(0, 0, r.width(), headingHeight));
    // The headings start under the description line, at 15; in the 36-point band their rule falls
    // at 31.
    addHeadingRow(r.columnHeader, columns, headingHeight, right);
    // A new description that starts inside a page gets its own heading line, 4 points down in a
    // 21-point band.
    r.addGroup(field::IvDescription)
        .addHeader(headingHeight + 6)
        .add(descriptionHeading().at(0, 4, r.width(), headingHeight));
    addValues(r.addDetail(lineHeight), columns, bodyFont(), 0, lineHeight);
    addFooter(r, true);
    return r;
}

Report summaryReport(const DbConnection& db, const QStringList& descriptions)
{
    Report r = basicReport(VaultReportKind::Summary, db, summaryQuery, descriptions);
    const qreal w = r.width();
    // This page header takes the place of addTitle, which is why its footer below leaves out the
    // page number.
    r.pageHeader.setHeight(30)
        .add(Item::text(r.name).at(0, 0, w, 22).font(sansFont(14, true)).center())
        .add(Item::format(QStringLiteral("Page {page}")).at(w - 100, 0, 100, 22).font(bodyFont()).right());
    addDescriptionGroups(
        r, {Column::calc(
                QStringLiteral("Received"), [](const Context& c) { return c.dateText(field::IvRcvdDate); },
                dateChars),
            Column::calc(QStringLiteral("Serial Numbers"), serialRange(), rangeChars),
            Column::calc(QStringLiteral("Used"), unitsGone(), countChars, Qt::AlignRight),
            Column::field(QStringLiteral("Stock"), field::IvAvailable, countChars, Qt::AlignRight),
            Column::field(QStringLiteral("Total"), field::IvCount, countChars, Qt::AlignRight)});
    addFooter(r, false);
    return r;
}

// These are the names under which the aggregates keep the first and last serial read; the Serial
// Numbers column looks them up again.
const QString firstSerial = QStringLiteral("FirstSerial");
const QString lastSerial = QStringLiteral("LastSerial");

// One block per series, printed when its last available item has been read:
// the description, then an empty box to tick, the range of the available
// serials, the series' count and a blank for the count found.
Report inVaultReport(const DbConnection& db, const QStringList& descriptions)
{
    // The query lists items with status A ordered by template, series and item. Each IvMasterID
    // group therefore holds one series' items together.
    Report r = basicReport(VaultReportKind::InVault, db, inVaultQuery, descriptions);
    addTitle(r);
    r.addAggregate(Aggregate::first(firstSerial, field::IvSerial));
    r.addAggregate(Aggregate::last(lastSerial, field::IvSerial));
    // The Verified and Actual columns have no text. They only reserve room for the tick box and
    // the blank to write on.
    QList<Column> columns{
        Column::field(QStringLiteral("Inventory Description"), field::IvDescription, 0),
        Column::calc(QStringLiteral("Verified"), {}, 0),
        Column::calc(
            QStringLiteral("Serial Numbers"),
            [](const Context& c) {
                return QStringLiteral("%1 - %2").arg(c.aggregate(firstSerial).toString(),
                                                     c.aggregate(lastSerial).toString());
            },
            rangeChars + 2),
        Column::field(QStringLiteral("Count"), field::IvAvailable, countChars, Qt::AlignRight),
        Column::calc(QStringLiteral("Actual"), {}, countChars)};
    const qreal right = placeColumns(columns, bodyFont(), headingFont(), 0, 24);
    r.columnHeader.setHeight(headingHeight + 6);
    addHeadingRow(r.columnHeader, columns, 0, right);

    // The block is a group footer, so it prints after a series' last item. No detail band is
    // added, so single items never print. Its 38 points fit two 13-point rows plus spacing.
    Band& block = r.addGroup(field::IvMasterID).addFooter(2 * lineHeight + 12);
    // The description runs from the left edge to where Serial Numbers starts, covering the
    // Verified column on the first row.
    block.add(Item::field(field::IvDescription).at(0, 4, columns[2].x, lineHeight).font(bodyFont()));
    // The second row starts at 19: the first row at 4, 13 points high, plus 2.
    const qreal second = 4 + lineHeight + 2;
    const qreal box = lineHeight - 3;
    // The 10-point box is centred in the Verified column and dropped 1.5 points so it sits
    // mid-line on the second row.
    block.add(Item::box(columns[1].x + (columns[1].width - box) / 2, second + 1.5, box, box));
    // Serial Numbers and Count reuse their columns' text functions and alignment on the second
    // row.
    for (const int i : {2, 3})
        block.add(Item::calc(columns[i].text)
                      .at(columns[i].x, second, columns[i].width, lineHeight)
                      .font(bodyFont())
                      .align(columns[i].alignment));
    const Column& actual = columns[4];
    // The blank for the count found is a line along the foot of the second row, at 32, across the
    // Actual column.
    block.add(Item::line(actual.x, second + lineHeight, actual.x + actual.width, second + lineHeight));
    addFooter(r, true);
    return r;
}

} // namespace

QString vaultReportTitle(VaultReportKind kind)
{
    switch (kind) {
    case VaultReportKind::Levels:
        return QStringLiteral("Agency Inventory Levels");
    case VaultReportKind::Shipping:
        return QStringLiteral("ZEB Agency In-Transit Inventory");
    case VaultReportKind::Detail:
        return QStringLiteral("Vault Inventory Detail Status");
    case VaultReportKind::Summary:
        return QStringLiteral("Vault Inventory Summary");
    case VaultReportKind::InVault:
        // InVault, and any value outside the enum, falls through to the plain vault title.
        break;
    }
    return QStringLiteral("Vault Inventory");
}

Report vaultReport(VaultReportKind kind, const DbConnection& db, const QStringList& descriptions)
{
    switch (kind) {
    case VaultReportKind::Levels:
        return levelsReport(db, descriptions);
    case VaultReportKind::Shipping:
        return shippingReport(db, descriptions);
    case VaultReportKind::Detail:
        return detailReport(db, descriptions);
    case VaultReportKind::Summary:
        return summaryReport(db, descriptions);
    case VaultReportKind::InVault:
        // InVault and any other value are built after the switch, so every path returns a report.
        break;
    }
    return inVaultReport(db, descriptions);
}

} // namespace dv
