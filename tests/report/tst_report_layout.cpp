/*
 * Tests layoutReport, which turns a Report of bands and rows into a Document of pages holding
 * positioned elements. The tests cover page geometry, pagination, group breaks and keep-together
 * rules, running and group aggregates, footers pinned to the page bottom, label columns,
 * conditional bands and items, absolute items, wrapped text, placeholders and stored dates. Each
 * test builds a small Report, lays it out at the fixed print time, and checks page counts, texts
 * in reading order, or element rectangles in points.
 */
#include "report/report.h"
#include "report/report_layout.h"
#include "report/sample_report.h"

#include <QtTest>

using namespace dv::report;

namespace {
// A fixed print time so that "{date}", "{time}" and "Printed" lines have known text.
const QDateTime printedAt(QDate(2026, 3, 14), QTime(9, 26));

// Rows numbered 1 to count under "N"; empty for a count of 0.
QList<QVariantMap> numberedRows(int count)
{
    QList<QVariantMap> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{"N", i}});
    return rows;
}

// Page header 30, title 40 (first page), column header 20, detail 20 and page
// footer 20 on Letter with half-inch margins (720 points inside): 30 records
// fit on the first page, 32 on each further page.
Report numberedList(int count)
{
    Report r;
    r.rows = std::make_shared<RowList>(numberedRows(count));
    r.pageHeader.setHeight(30).add(Item::text("Header").at(0, 0, 200, 20));
    r.title.setHeight(40).add(Item::text("Title").at(0, 0, 200, 20));
    r.columnHeader.setHeight(20).add(Item::text("Col").at(0, 0, 200, 20));
    r.addDetail(20).add(Item::field("N").at(0, 0, 100, 20));
    r.pageFooter.setHeight(20).add(Item::format("Page {page} of {pages}").at(0, 0, 200, 20));
    return r;
}

// Texts of every page joined in page order, for checks that span page breaks.
QStringList allTexts(const Document& doc)
{
    QStringList texts;
    for (const Page& page : doc.pages)
        texts += page.texts();
    return texts;
}

// Rows come grouped in the order given, with serials made of the dealer name and a 1-based index:
// ("A", 2) gives A1 and A2.
QList<QVariantMap> dealerRows(const QList<QPair<QString, int>>& groups)
{
    QList<QVariantMap> rows;
    for (const auto& [dealer, count] : groups)
        for (int i = 1; i <= count; ++i)
            rows.append({{"Dealer", dealer}, {"Serial", QStringLiteral("%1%2").arg(dealer).arg(i)}});
    return rows;
}
} // namespace

class ReportLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void pageSetup_data();
    void pageSetup();
    void pagination_data();
    void pagination();
    void newPagePerGroup();
    void continuedGroupRepeatsHeaders();
    void groupHeaderIsKeptWithItsFirstRecord_data();
    void groupHeaderIsKeptWithItsFirstRecord();
    void groupFooterIsKeptWithItsLastRecord();
    void nestedGroupAggregates();
    void footerAtBottomOfGroupsLastPage();
    void pageHeaderShowsTheRecordOfItsPage();
    void printWhenEmpty_data();
    void printWhenEmpty();
    void labelColumns_data();
    void labelColumns();
    void groupHeadingsCloseAColumnRow();
    void finalFiguresInHeaders();
    void conditionalBandsAndItems();
    void pagePerRecordWithAbsoluteItems();
    void wrappedTextGrowsItsBand();
    void placeholders();
    void storedDates_data();
    void storedDates();
};

void ReportLayoutTest::pageSetup_data()
{
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("content");
    // Margins: left 0.25, top 0.5, right 1, bottom 0.75 inch.
    QTest::newRow("letter portrait") << Paper::Letter << Orientation::Portrait << QSizeF(612, 792)
                                     << QRectF(18, 36, 612 - 18 - 72, 792 - 36 - 54);
    QTest::newRow("letter landscape") << Paper::Letter << Orientation::Landscape << QSizeF(792, 612)
                                      << QRectF(18, 36, 792 - 18 - 72, 612 - 36 - 54);
    QTest::newRow("legal portrait") << Paper::Legal << Orientation::Portrait << QSizeF(612, 1008)
                                    << QRectF(18, 36, 612 - 18 - 72, 1008 - 36 - 54);
    QTest::newRow("legal landscape") << Paper::Legal << Orientation::Landscape << QSizeF(1008, 612)
                                     << QRectF(18, 36, 1008 - 18 - 72, 612 - 36 - 54);
}

void ReportLayoutTest::pageSetup()
{
    QFETCH(Paper, paper);
    QFETCH(Orientation, orientation);
    QFETCH(QSizeF, size);
    QFETCH(QRectF, content);
    Report r = numberedList(1);
    r.page = {paper, orientation, Margins::inches(0.25, 0.5, 1, 0.75)};
    // Right-aligned at the right edge of the page footer, so its bottom right must meet the bottom
    // right of the content area.
    r.pageFooter.add(Item::text("right").at(r.width() - 50, 0, 50, 20).right());
    const Document doc = layoutReport(r, printedAt);
    QCOMPARE(doc.paperSize(), size);
    QCOMPARE(r.page.contentRect(), content);
    QCOMPARE(doc.pages[0].findText("Header")->rect.topLeft(), content.topLeft());
    QCOMPARE(doc.pages[0].findText("right")->rect.bottomRight(), content.bottomRight());
}

void ReportLayoutTest::pagination_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    // Even with no records the report prints one page. The first page takes 30 records and each
    // further page 32, so 31 spills onto page two and 63 (30 + 32 + 1) onto page three.
    QTest::newRow("no records") << 0 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("first page full") << 30 << 1;
    QTest::newRow("one over") << 31 << 2;
    QTest::newRow("second page full") << 62 << 2;
    QTest::newRow("third page") << 63 << 3;
}

void ReportLayoutTest::pagination()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    const Document doc = layoutReport(numberedList(rows), printedAt);
    QCOMPARE(doc.pageCount(), pages);

    QStringList details;
    for (int p = 0; p < doc.pageCount(); ++p) {
        QStringList texts = doc.pages[p].texts();
        // Only the first page carries the title.
        const QStringList top = p == 0 ? QStringList{"Header", "Title", "Col"} : QStringList{"Header", "Col"};
        QCOMPARE(texts.mid(0, top.size()), top);
        QCOMPARE(texts.last(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        // Details are the texts between the top bands and the footer, the last text.
        details += texts.mid(top.size(), texts.size() - top.size() - 1);
        const Element* footer = doc.pages[p].findText(texts.last());
        // The footer sits on the bottom margin: 792 points of Letter minus 36.
        QCOMPARE(footer->rect.bottom(), 792.0 - 36);
        // No other element may reach below the top of the footer.
        for (const Element& e : doc.pages[p].elements)
            QVERIFY(e.rect.bottom() <= footer->rect.top() || &e == footer);
    }
    QStringList expected;
    for (int i = 1; i <= rows; ++i)
        expected << QString::number(i);
    // The details across all pages must be exactly 1 to rows in order, with none lost or repeated
    // at a break.
    QCOMPARE(details, expected);
}

void ReportLayoutTest::newPagePerGroup()
{
    // Two groups of three records in the sample report, each group starting a new page.
    const Document doc =
        layoutReport(dv::test::seriesSummaryReport(dv::test::seriesRows({"Plates", "Decals"}, 3)), printedAt);
    QCOMPARE(doc.pageCount(), 2);
    const QStringList first = doc.pages[0].lines();
    QCOMPARE(first.mid(0, 3),
             QStringList({"Vault Inventory Summary", "Received Serial Numbers Used Stock Total", "Plates"}));
    QCOMPARE(first.mid(3, 4), QStringList({"1/1/26 K1000 - K1099 0 100 100", "1/2/26 K1100 - K1199 1 99 100",
                                           "1/3/26 K1200 - K1299 2 98 100", "Totals for Plates 297 300"}));
    QCOMPARE(first.last(), QStringLiteral("Printed 3/14/26 9:26 AM Page 1 of 2"));
    const QStringList second = doc.pages[1].lines();
    QCOMPARE(second.mid(0, 2), QStringList({"Received Serial Numbers Used Stock Total", "Decals"}));
    QCOMPARE(second.mid(5, 2), QStringList({"Totals for Decals 297 300", "Grand total 594 600"}));
}

// 50 records in one group spill onto a second page, which must open with the column header and the
// repeated group heading before the next record.
void ReportLayoutTest::continuedGroupRepeatsHeaders()
{
    const Document doc =
        layoutReport(dv::test::seriesSummaryReport(dv::test::seriesRows({"Plates"}, 50)), printedAt);
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.pages[1].lines().mid(0, 3), QStringList({"Received Serial Numbers Used Stock Total",
                                                          "Plates", "2/9/26 K4900 - K4999 39 61 100"}));
    QCOMPARE(doc.pages[1].lines().at(doc.pages[1].lines().size() - 3),
             QStringLiteral("Totals for Plates 3775 5000"));
}

void ReportLayoutTest::groupHeaderIsKeptWithItsFirstRecord_data()
{
    QTest::addColumn<int>("firstGroup");
    // 35 lines of 20 points fit on a page of this report; a group takes a header and its records.
    QTest::newRow("header would be the page's last line") << 33;
    QTest::newRow("header and first record just fit") << 32;
    QTest::newRow("page fills exactly") << 34;
}

void ReportLayoutTest::groupHeaderIsKeptWithItsFirstRecord()
{
    QFETCH(int, firstGroup);
    Report r;
    r.rows = std::make_shared<RowList>(dealerRows({{"A", firstGroup}, {"B", 3}}));
    r.addGroup("Dealer").addHeader(20).add(Item::format("Dealer {Dealer}").at(0, 0, 200, 20));
    r.addDetail(20).add(Item::field("Serial").at(0, 0, 200, 20));
    r.pageFooter.setHeight(20).add(Item::format("Page {page}").at(0, 0, 200, 20));
    const Document doc = layoutReport(r, printedAt);

    const QStringList all = allTexts(doc);
    // B's header is printed exactly once, after any move.
    QCOMPARE(all.count("Dealer B"), 1);
    for (const Page& page : doc.pages) {
        const QStringList texts = page.texts();
        // The text before the page footer must never be a group header left without its first
        // record.
        QVERIFY2(!texts.at(texts.size() - 2).startsWith("Dealer"), qPrintable(texts.join(',')));
    }
    // Assumes B's header is on page one or page two, which every row here allows.
    const int pageOfB = doc.pages[0].findText("Dealer B") ? 0 : 1;
    QVERIFY(doc.pages[pageOfB].findText("B1"));
}

void ReportLayoutTest::groupFooterIsKeptWithItsLastRecord()
{
    // 35 lines of 20 points fit on a page; the footer takes two.
    Report r;
    // A's 34 records take 34 of 35 lines, leaving one line for a footer that needs two, so A34
    // moves to page two with the footer rather than the footer standing alone.
    r.rows = std::make_shared<RowList>(dealerRows({{"A", 34}, {"B", 2}}));
    r.addGroup("Dealer").addFooter(40).add(Item::format("End of {Dealer}").at(0, 0, 200, 20));
    r.addDetail(20).add(Item::field("Serial").at(0, 0, 200, 20));
    r.pageFooter.setHeight(20).add(Item::format("Page {page}").at(0, 0, 200, 20));
    const Document doc = layoutReport(r, printedAt);

    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.pages[0].texts().last(2), QStringList({"A33", "Page 1"}));
    QCOMPARE(doc.pages[1].texts(), QStringList({"A34", "End of A", "B1", "B2", "End of B", "Page 2"}));
}

void ReportLayoutTest::nestedGroupAggregates()
{
    // Rows are already sorted by dealer and then series, the order of the groups added below.
    QList<QVariantMap> rows;
    const auto add = [&](const char* dealer, const char* series, const char* serial, int count,
                         const char* stat) {
        rows.append(
            {{"Dealer", dealer}, {"Series", series}, {"Serial", serial}, {"Count", count}, {"Stat", stat}});
    };
    add("ACME", "Plates", "P100", 10, "A");
    add("ACME", "Plates", "P300", 5, "G");
    add("ACME", "Decals", "D050", 7, "A");
    add("BOLT", "Decals", "D900", 2, "A");
    add("BOLT", "Decals", "D010", 1, "A");

    Report r;
    r.rows = std::make_shared<RowList>(rows);
    // Aggregates are declared once and take their scope from the band that shows them: in a detail
    // they run within the innermost group, and in a group footer or the summary they cover that
    // group or the whole report.
    r.addAggregate(Aggregate::sum("Total", "Count"));
    r.addAggregate(Aggregate::count("Lines"));
    r.addAggregate(
        Aggregate::count("Available").when([](const Context& c) { return c.text("Stat") == "A"; }));
    r.addAggregate(Aggregate::max("Highest", "Serial"));
    r.addAggregate(Aggregate::first("First", "Serial"));
    r.addGroup("Dealer").addFooter(20).add(
        Item::format("{Dealer}: {=Lines} lines {=Total} units {=Available} available, {=First} to {=Highest}")
            .at(0, 0, 500, 20));
    r.addGroup("Series").addFooter(20).add(Item::format("{Series}: {=Total}").at(0, 0, 500, 20));
    r.addDetail(20).add(Item::format("{Serial} running {=Total}").at(0, 0, 500, 20));
    r.summary.setHeight(20).add(
        Item::format("All: {=Lines} lines {=Total} units, highest {=Highest}").at(0, 0, 500, 20));

    // For example, ACME has 3 lines and 10 + 5 + 7 = 22 units, with 2 whose Stat is "A". Its max
    // serial compares as text, so "P300" beats "P100" and "D050". The running total restarts at
    // each series, so D050 shows 7 and not 22.
    QCOMPARE(layoutReport(r, printedAt).pages[0].texts(),
             QStringList({"P100 running 10", "P300 running 15", "Plates: 15", "D050 running 7", "Decals: 7",
                          "ACME: 3 lines 22 units 2 available, P100 to P300", "D900 running 2",
                          "D010 running 3", "Decals: 3", "BOLT: 2 lines 3 units 2 available, D900 to D900",
                          "All: 5 lines 25 units, highest P300"}));
}

void ReportLayoutTest::footerAtBottomOfGroupsLastPage()
{
    Report r;
    // Each dealer starts a new page. B's 40 records need two pages, so three pages in all.
    r.rows = std::make_shared<RowList>(dealerRows({{"A", 2}, {"B", 40}}));
    Group& dealer = r.addGroup("Dealer");
    dealer.newPage = true;
    dealer.footerAtBottom = true;
    dealer.addFooter(30).add(Item::text("Received By").at(0, 10, 100, 20));
    r.addDetail(20).add(Item::field("Serial").at(0, 0, 100, 20));
    r.pageFooter.setHeight(20).add(Item::format("Page {page}").at(0, 0, 100, 20));
    const Document doc = layoutReport(r, printedAt);

    QCOMPARE(doc.pageCount(), 3);
    // The footer is pinned above the page footer: 792 - 36 bottom margin - 20 page footer - 30
    // band height, plus its item's offset of 10, gives 716.
    const qreal footerTop = 792 - 36 - 20 - 30 + 10;
    QCOMPARE(doc.pages[0].findText("Received By")->rect.top(), footerTop);
    // A group spanning pages shows its footer only on its last page.
    QVERIFY(!doc.pages[1].findText("Received By"));
    QCOMPARE(doc.pages[2].findText("Received By")->rect.top(), footerTop);
    QCOMPARE(allTexts(doc).count("Received By"), 2);
}

void ReportLayoutTest::pageHeaderShowsTheRecordOfItsPage()
{
    QList<QVariantMap> rows = dealerRows({{"A", 3}, {"B", 40}, {"C", 1}});
    for (QVariantMap& row : rows)
        row["AgencyID"] = "ID-" + row["Dealer"].toString();
    Report r;
    r.rows = std::make_shared<RowList>(rows);
    r.pageHeader.setHeight(20).add(Item::format("ID # {AgencyID}").at(0, 0, 200, 20));
    // Group with no bands of its own, used only to start each dealer on a new page.
    r.addGroup("Dealer").newPage = true;
    r.addDetail(20).add(Item::field("Serial").at(0, 0, 100, 20));
    r.pageFooter.setHeight(20).add(Item::format("last {Serial}").at(0, 0, 100, 20));
    const Document doc = layoutReport(r, printedAt);

    QCOMPARE(doc.pageCount(), 4);
    // The page header takes its fields from the page's first record and the page footer from its
    // last. B gets 720 - 20 - 20 = 680 points, or 34 records, on its first page, hence B34 and
    // then B35 to B40.
    const QStringList expected[] = {{"ID # ID-A", "A1", "last A3"},
                                    {"ID # ID-B", "B1", "last B34"},
                                    {"ID # ID-B", "B35", "last B40"},
                                    {"ID # ID-C", "C1", "last C1"}};
    for (int p = 0; p < 4; ++p) {
        const QStringList texts = doc.pages[p].texts();
        QCOMPARE(QStringList({texts.first(), texts.at(1), texts.last()}), expected[p]);
    }
}

void ReportLayoutTest::printWhenEmpty_data()
{
    QTest::addColumn<bool>("printWhenEmpty");
    QTest::addColumn<QStringList>("texts");
    // When printed, the empty report still shows its page header, title, column header, the
    // summary whose condition is noRows, and the footer with one page.
    QTest::newRow("prints its frame")
        << true << QStringList{"Header", "Title", "Col", "No records", "Page 1 of 1"};
    QTest::newRow("prints nothing") << false << QStringList();
}

void ReportLayoutTest::printWhenEmpty()
{
    QFETCH(bool, printWhenEmpty);
    QFETCH(QStringList, texts);
    Report r = numberedList(0);
    r.printWhenEmpty = printWhenEmpty;
    r.summary.setHeight(20).add(Item::text("No records").at(0, 0, 200, 20)).when([](const Context& c) {
        return c.noRows();
    });
    const Document doc = layoutReport(r, printedAt);
    QCOMPARE(allTexts(doc), texts);
}

void ReportLayoutTest::labelColumns_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("pages");
    // Labels of 2 inches on 10 inches of page: 5 rows down.
    QTest::newRow("3 across, one row") << 3 << 2 << 1;
    QTest::newRow("3 across, full sheet") << 3 << 15 << 1;
    QTest::newRow("3 across, second sheet") << 3 << 16 << 2;
    QTest::newRow("2 across") << 2 << 21 << 3;
}

void ReportLayoutTest::labelColumns()
{
    QFETCH(int, columns);
    QFETCH(int, labels);
    QFETCH(int, pages);
    Report r;
    r.rows = std::make_shared<RowList>(numberedRows(labels));
    r.detailColumns = columns;
    r.columnGap = 18;
    r.addDetail(inch(2)).add(Item::format("Label {N}").at(0, 0, 100, 14)).add(Item::box(0, 0, 100, 100));
    const Document doc = layoutReport(r, printedAt);

    QCOMPARE(doc.pageCount(), pages);
    // Width of each label cell: 7.5 inches of content less the gaps, shared equally; 3 across
    // gives (540 - 36) / 3 = 168.
    const qreal cell = (inch(7.5) - 18 * (columns - 1)) / columns;
    const int perPage = columns * 5;
    for (int i = 0; i < labels; ++i) {
        const Element* e = doc.pages[i / perPage].findText(QStringLiteral("Label %1").arg(i + 1));
        QVERIFY(e);
        // Labels fill across first: label i sits in column i % columns and row (i % perPage) /
        // columns, both offset by the 36-point margins.
        QCOMPARE(e->rect.topLeft(),
                 QPointF(36 + (i % columns) * (cell + 18), 36 + (i % perPage / columns) * inch(2)));
    }
}

void ReportLayoutTest::groupHeadingsCloseAColumnRow()
{
    QList<QVariantMap> rows;
    for (const auto& [stat, count] : QList<QPair<QString, int>>{{"2", 5}, {"3", 2}})
        for (int i = 0; i < count; ++i)
            rows.append({{"IvStat", stat}, {"IvSerial", QStringLiteral("K%1%2").arg(stat).arg(i)}});
    Report r;
    r.rows = std::make_shared<RowList>(rows);
    // With no column gap set, each of the 4 columns is a quarter of 7.5 inches wide.
    r.detailColumns = 4;
    r.addGroup("IvStat").addHeader(20).add(Item::format("Status {IvStat}").at(0, 0, 300, 20));
    r.addDetail(14).add(Item::field("IvSerial").at(0, 0, 100, 14));
    const Page page = layoutReport(r, printedAt).pages[0];

    QCOMPARE(page.findText("Status 2")->rect.top(), 36.0);
    // Status 2 has five serials, so K20 to K23 fill the first row and K24 starts the second row at
    // the left.
    QCOMPARE(page.findText("K24")->rect.topLeft(), QPointF(36, 36 + 20 + 14));
    // The next group's heading starts below the partly filled row, two detail rows of 14 under the
    // first heading, not beside K24.
    QCOMPARE(page.findText("Status 3")->rect.top(), 36.0 + 20 + 2 * 14);
    // K31 is the second serial of its group, so it takes the second column.
    QCOMPARE(page.findText("K31")->rect.left(), 36 + inch(7.5) / 4);
}

void ReportLayoutTest::finalFiguresInHeaders()
{
    Report r = numberedList(40);
    // "{rows}" is the total record count, so page one already shows 40 before the last record is
    // laid out.
    r.pageHeader.add(Item::format("TOTAL TITLES: {rows}").at(300, 0, 200, 20));
    // A second detail band of zero height adds no space and prints text only for the 40th record,
    // which falls on page two: 30 records on page one and 10 on page two.
    r.addDetail(0).add(Item::calc([](const Context& c) {
                           return c.rowNumber() == 40 ? QStringLiteral("last of %1 on %2 of %3")
                                                            .arg(c.text("N"))
                                                            .arg(c.page())
                                                            .arg(c.pageCount())
                                                      : QString();
                       }).at(200, 0, 200, 20));
    const Document doc = layoutReport(r, printedAt);
    QCOMPARE(doc.pageCount(), 2);
    QVERIFY(doc.pages[0].findText("TOTAL TITLES: 40"));
    QVERIFY(doc.pages[1].findText("TOTAL TITLES: 40"));
    QVERIFY(doc.pages[1].findText("last of 40 on 2 of 2"));
}

void ReportLayoutTest::conditionalBandsAndItems()
{
    QList<QVariantMap> rows;
    for (const char* stat : {"1", "1", "3", "3"})
        rows.append({{"IvStat", stat}, {"Void", QString(stat) == "3"}});
    Report r;
    r.rows = std::make_shared<RowList>(rows);
    const auto voids = [](const Context& c) { return c.text("IvStat") != "1"; };
    // Band and item conditions see the current record; with the conditions false the header and
    // detail bands for status "1" take no space, so the heading sits at the top margin.
    r.addGroup("IvStat").addHeader(20).when(voids).add(Item::text("NON-VALIDATED VOIDS:").at(0, 0, 200, 20));
    r.addDetail(20)
        .when(voids)
        .add(Item::format("Form {IvStat}").at(0, 0, 100, 20))
        .add(Item::text("void").at(100, 0, 50, 20).when([](const Context& c) {
            return c.value("Void").toBool();
        }))
        .add(Item::checkBox(200, 4, 10, [](const Context& c) { return c.rowNumber() == 4; }));
    const Page page = layoutReport(r, printedAt).pages[0];
    QCOMPARE(page.lines(), QStringList({"NON-VALIDATED VOIDS:", "Form 3 void", "Form 3 void"}));
    QList<bool> checks;
    // Only the two printed records produce boxes, in record order.
    for (const Element& e : page.elements)
        if (e.kind == Element::Kind::Box)
            checks << e.checked;
    QCOMPARE(checks, QList<bool>({false, true}));
    QCOMPARE(page.findText("NON-VALIDATED VOIDS:")->rect.top(), 36.0);
}

void ReportLayoutTest::pagePerRecordWithAbsoluteItems()
{
    Report r;
    r.page.paper = Paper::Legal;
    r.page.margins = Margins::inches(0.813, 0.5, 0.775, 0);
    r.rows = std::make_shared<RowList>(numberedRows(3));
    // breakAfter puts each record on its own page.
    r.addDetail(0).breakAfter().add(Item::format("Form {N}").at(inch(1), inch(2), 100, 14).absolute());
    const Document doc = layoutReport(r, printedAt);
    QCOMPARE(doc.pageCount(), 3);
    QCOMPARE(doc.paperSize(), QSizeF(612, 1008));
    // The absolute item lands at the margins plus its offset on every page: 0.813 + 1 inches
    // across and 0.5 + 2 inches down.
    for (int p = 0; p < 3; ++p)
        QCOMPARE(doc.pages[p].findText(QStringLiteral("Form %1").arg(p + 1))->rect.topLeft(),
                 QPointF(inch(1.813), inch(2.5)));
}

void ReportLayoutTest::wrappedTextGrowsItsBand()
{
    QList<QVariantMap> rows = {{{"Notes", QString("word ").repeated(60)}}, {{"Notes", "short"}}};
    Report r;
    r.rows = std::make_shared<RowList>(rows);
    r.addDetail(14).add(Item::field("Notes").at(0, 0, 150, 14).wrap(true));
    const Page page = layoutReport(r, printedAt).pages[0];
    const Element* first = &page.elements[0];
    // 60 words wrapped into 150 points must take more than five 11-point lines.
    QVERIFY(first->rect.height() > 5 * 11);
    // The next record starts where the grown text ends, not 14 points below the band's top.
    QCOMPARE(page.findText("short")->rect.top(), first->rect.bottom());
}

void ReportLayoutTest::placeholders()
{
    Report r;
    r.rows = std::make_shared<RowList>(QList<QVariantMap>{{{"City", "Alma"}, {"Zip", 12345}}});
    r.addDetail(20).add(Item::format("{City} {Zip} {date} {time} {unclosed").at(0, 0, 500, 20));
    // Row fields and the print date and time fill their braces, and text after an unclosed brace
    // prints unchanged.
    QCOMPARE(layoutReport(r, printedAt).pages[0].texts(),
             QStringList({"Alma 12345 3/14/26 9:26 AM {unclosed"}));
}

void ReportLayoutTest::storedDates_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("printed");
    // Dates stored as text, time stamps or QDate values print in short form; an empty value prints
    // nothing, and text that is not a date prints as stored.
    QTest::newRow("date text") << QVariant("2026-03-05") << "3/5/26";
    QTest::newRow("time stamp text") << QVariant("2026-03-05 14:07:00") << "3/5/26 2:07 PM";
    QTest::newRow("date value") << QVariant(QDate(2026, 3, 5)) << "3/5/26";
    QTest::newRow("empty") << QVariant(QString()) << "";
    QTest::newRow("not a date") << QVariant("N/A") << "N/A";
}

void ReportLayoutTest::storedDates()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, printed);
    Report r;
    r.rows = std::make_shared<RowList>(QList<QVariantMap>{{{"IvModDate", stored}}});
    // The "|" item keeps the line present even when the date prints empty; trimming the expected
    // line covers that case.
    r.addDetail(20).add(Item::date("IvModDate").at(0, 0, 200, 20)).add(Item::text("|").at(300, 0, 10, 20));
    QCOMPARE(layoutReport(r, printedAt).pages[0].lines(), QStringList{(printed + " |").trimmed()});
}

QTEST_MAIN(ReportLayoutTest)
#include "tst_report_layout.moc"
