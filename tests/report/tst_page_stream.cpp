/*
 * Tests that PageStream and LazyDocument lay out pages on demand. They check that only as many
 * records are read as a page needs, that the pages match layoutReport run over the whole report,
 * and that the rows are rewound only when a page or record total forces a first pass. CountingRows
 * wraps an in-memory RowList and records the furthest row index asked for and each rewind call, so
 * each test can check how far the layout read. withRows swaps in a fresh CountingRows holding the
 * same data, so each layout starts with zeroed counters.
 */
#include "report/lazy_document.h"
#include "report/page_stream.h"
#include "report/report.h"
#include "report/report_layout.h"
#include "report/sample_report.h"

#include <QtTest>

using namespace dv::report;

namespace {
// One fixed print time for every layout, so pages laid out separately and then compared give the
// same date and time text.
const QDateTime printedAt(QDate(2026, 3, 14), QTime(9, 26));

// Rows in memory that note the furthest row the layout has asked about, and
// whether they may be read again.
class CountingRows : public RowList
{
public:
    // rewindable is only what canRewind reports; the rows stay readable by index whatever it says.
    CountingRows(QList<QVariantMap> rows, bool rewindable)
        : RowList(std::move(rows)), m_rewindable(rewindable)
    {
    }

    bool hasRow(int row) const override
    {
        // The counters are mutable because the overrides are const; qMax keeps the highest index
        // seen, and -1 means no row has been asked for yet.
        furthest = qMax(furthest, row);
        return RowList::hasRow(row);
    }
    QVariant value(int row, const QString& field) const override
    {
        furthest = qMax(furthest, row);
        return RowList::value(row, field);
    }
    bool canRewind() const override { return m_rewindable; }
    // Only counts the call: the rows are indexed in memory, so a second pass reads the same data
    // without any reset.
    void rewind() const override { ++rewinds; }

    mutable int furthest = -1;
    mutable int rewinds = 0;

private:
    bool m_rewindable;
};

// 30 records on the first page, 32 on the others.
Report numberedList(int count, const QString& footer)
{
    // Values run from 1 to count under "N"; a count of 0 gives an empty list.
    QList<QVariantMap> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{"N", i}});
    Report r;
    // Rewindable, so a stream over this report can restart and a page total can take a first pass.
    r.rows = std::make_shared<CountingRows>(rows, true);
    r.pageHeader.setHeight(30).add(Item::text("Header").at(0, 0, 200, 20));
    r.title.setHeight(40).add(Item::text("Title").at(0, 0, 200, 20));
    r.columnHeader.setHeight(20).add(Item::text("Col").at(0, 0, 200, 20));
    r.addDetail(20).add(Item::field("N").at(0, 0, 100, 20));
    // The footer text decides what the layout must know in advance: "{page}" needs nothing ahead,
    // while "{pages}" or "{rows}" needs the totals.
    r.pageFooter.setHeight(20).add(Item::format(footer).at(0, 0, 200, 20));
    return r;
}

// The sample summary (a page per description, totals, "Page n of m"), or with
// "Page n" at the foot.
Report seriesSummary(int perDescription, bool pageTotal)
{
    const QList<QVariantMap> rows =
        dv::test::seriesRows({"Decals", "Motorcycle", "Plates", "Trailer"}, perDescription);
    Report r = dv::test::seriesSummaryReport({});
    r.rows = std::make_shared<CountingRows>(rows, true);
    // Without a page total the last footer item becomes a right-aligned "Page {page}" at the right
    // edge, so the first page can be handed out before the later records are read.
    if (!pageTotal)
        r.pageFooter.items.last() = Item::format("Page {page}").at(r.width() - 150, 2, 150, 12);
    return r;
}

// Precondition: r.rows must be a CountingRows, as every builder in this file and withRows install.
const CountingRows& rowsOf(const Report& r)
{
    return static_cast<const CountingRows&>(*r.rows);
}

// Copies each row the current rows report, keeping only the listed fields that hold a valid value,
// into a new CountingRows. Reading the old rows moves their counters, but they are dropped, so the
// new furthest is -1 and rewinds is 0.
void withRows(Report& r, bool rewindable)
{
    QList<QVariantMap> rows;
    for (int i = 0; r.rows->hasRow(i); ++i) {
        QVariantMap row;
        for (const char* field :
             {"N", "IvDescription", "IvRcvdDate", "IvSerialBeg", "IvSerialEnd", "IvCount", "IvAvailable"})
            if (r.rows->value(i, field).isValid())
                row.insert(field, r.rows->value(i, field));
        rows.append(row);
    }
    r.rows = std::make_shared<CountingRows>(rows, rewindable);
}

// One list of texts per page, in page order, so whole-report and streamed layouts compare page by
// page.
QList<QStringList> pageTexts(const Document& doc)
{
    QList<QStringList> pages;
    for (const Page& page : doc.pages)
        pages.append(page.texts());
    return pages;
}
} // namespace

class PageStreamTest : public QObject
{
    Q_OBJECT

private slots:
    void firstPageReadsOnlyItsRecords_data();
    void firstPageReadsOnlyItsRecords();
    void streamedPagesMatchTheWholeLayout_data();
    void streamedPagesMatchTheWholeLayout();
    void restartReadsTheRecordsAgain();
    void aShortReportKnowsItsCountOnItsFirstPage();
    void lazyDocumentGoesBackAndForth();
    void reportWithoutPages();
};

// recordsOnPageOne is how many records the first page should hold for each report.
void PageStreamTest::firstPageReadsOnlyItsRecords_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<int>("recordsOnPageOne");
    QTest::newRow("list") << numberedList(10000, "Page {page}") << 30;
    QTest::newRow("groups") << seriesSummary(2000, false) << 39;
}

void PageStreamTest::firstPageReadsOnlyItsRecords()
{
    QFETCH(Report, report);
    QFETCH(int, recordsOnPageOne);
    LazyDocument doc(report, printedAt);
    // Lays out only page one.
    const Page* first = doc.page(0);
    QVERIFY(first);
    // -1 means the page count is not known yet; with thousands of records left it cannot be.
    QCOMPARE(doc.knownPageCount(), -1);
    // The layout reads the first record of page 2 to know page 1 is full, and a
    // report with groups the record after that to know whether the group ends.
    const int furthest = rowsOf(report).furthest;
    // Row indexes start at 0, so the list's page one holds indexes 0 to 29, and asking for index
    // 30 shows that more records follow: furthest comes out as 30 or 31.
    QVERIFY2(furthest >= recordsOnPageOne && furthest <= recordsOnPageOne + 1,
             qPrintable(QString::number(furthest)));

    PageStream whole(report, printedAt); // the same rows, read again
    // Must succeed because the shared CountingRows is rewindable; the first page then comes from a
    // fresh pass over the rows.
    QVERIFY(whole.restart());
    QCOMPARE(first->texts(), whole.next()->texts());
}

void PageStreamTest::streamedPagesMatchTheWholeLayout_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<bool>("rewindable");
    // rewinds is how many times the stream should rewind the rows.
    QTest::addColumn<int>("rewinds");
    QTest::newRow("page numbers") << numberedList(100, "Page {page}") << true << 0;
    // A page total is counted in a first pass when the records can be read again,
    // else the pages wait for it.
    QTest::newRow("page totals, two passes") << numberedList(100, "Page {page} of {pages}") << true << 1;
    QTest::newRow("page totals, held") << numberedList(100, "Page {page} of {pages}") << false << 0;
    // A record total shown only on the last page still needs the count before the pages are handed
    // out, hence one rewind.
    QTest::newRow("record total on the last page") << numberedList(100, "{rows} records") << true << 1;
    QTest::newRow("groups and totals") << seriesSummary(40, true) << true << 1;
    // With no records the expected rewind count is zero, even though the footer asks for a page
    // total.
    QTest::newRow("no records") << numberedList(0, "Page {page} of {pages}") << true << 0;
}

void PageStreamTest::streamedPagesMatchTheWholeLayout()
{
    QFETCH(Report, report);
    QFETCH(bool, rewindable);
    QFETCH(int, rewinds);
    // Fresh rows with this row's rewindability for the reference layout.
    withRows(report, rewindable);
    const QList<QStringList> expected = pageTexts(layoutReport(report, printedAt));

    // Fresh rows again, so rewinds counts only the streamed pass.
    withRows(report, rewindable);
    PageStream stream(report, printedAt);
    QList<QStringList> streamed;
    // next returns null once the pages run out.
    while (const Page* page = stream.next())
        streamed.append(page->texts());
    QCOMPARE(streamed, expected);
    QVERIFY(stream.atEnd());
    QCOMPARE(stream.pagesHandedOut(), expected.size());
    QCOMPARE(rowsOf(report).rewinds, rewinds);
}

void PageStreamTest::restartReadsTheRecordsAgain()
{
    // 100 records fill pages of 30, 32 and 32, leaving 6 for a fourth page, hence "Page 1 of 4".
    Report report = numberedList(100, "Page {page} of {pages}");
    PageStream stream(report, printedAt);
    stream.next();
    const QStringList second = stream.next()->texts();
    // Restart reads the records again from the top and resets the handed-out count to 0.
    QVERIFY(stream.restart());
    QCOMPARE(stream.pagesHandedOut(), 0);
    QCOMPARE(stream.next()->texts().last(), "Page 1 of 4");
    QCOMPARE(stream.next()->texts(), second);

    // Non-rewindable rows: restart must fail and leave the one page already handed out counted.
    withRows(report, false);
    PageStream once(report, printedAt);
    once.next();
    QVERIFY(!once.restart());
    QCOMPARE(once.pagesHandedOut(), 1);
}

void PageStreamTest::aShortReportKnowsItsCountOnItsFirstPage()
{
    // 3 records all fit on page one, so laying it out exhausts the rows and the count is known to
    // be 1.
    LazyDocument doc(numberedList(3, "Page {page}"), printedAt);
    QVERIFY(doc.page(0));
    QCOMPARE(doc.knownPageCount(), 1);
    LazyDocument longer(numberedList(1000, "Page {page}"), printedAt);
    QVERIFY(longer.page(0));
    QCOMPARE(longer.knownPageCount(), -1);
}

// 1000 records: 30 on page one and 970 left, which is 30 full pages of 32 plus 10, so 32 pages
// with last index 31.
void PageStreamTest::lazyDocumentGoesBackAndForth()
{
    Report report = numberedList(1000, "Page {page}");
    const QList<QStringList> expected = pageTexts(layoutReport(report, printedAt));
    LazyDocument doc(report, printedAt, 3);
    // Indexes jump forward and back, so pages must come out the same whatever order they are asked
    // for in.
    for (int index : {10, 9, 2, 0, 20, 1, int(expected.size()) - 1, 5}) {
        const Page* page = doc.page(index);
        QVERIFY(page);
        QCOMPARE(page->texts(), expected.at(index));
    }
    // Laying out the last page used up the records: the count is known without a page past it.
    QCOMPARE(doc.knownPageCount(), expected.size());
    // An index past the end gives null and leaves the known count unchanged.
    QVERIFY(!doc.page(int(expected.size())));
    QCOMPARE(doc.knownPageCount(), expected.size());

    // A stream from page one that counts every page, after which random access must still give the
    // same pages.
    PageStream& all = doc.pagesFromStart();
    int pages = 0;
    while (all.next())
        ++pages;
    QCOMPARE(pages, expected.size());
    QCOMPARE(doc.page(7)->texts(), expected.at(7));
}

void PageStreamTest::reportWithoutPages()
{
    Report report = numberedList(0, "Page {page}");
    // With no records and printWhenEmpty off, the document has no pages at all and its count is
    // known to be 0 at once.
    report.printWhenEmpty = false;
    LazyDocument doc(report, printedAt);
    QVERIFY(!doc.page(0));
    QCOMPARE(doc.knownPageCount(), 0);
    QCOMPARE(doc.pageCount(), 0);
}

QTEST_MAIN(PageStreamTest)
#include "tst_page_stream.moc"
