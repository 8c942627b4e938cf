/*
 * Tests writePdf by writing PDFs into a temporary directory and reading them back with the poppler
 * command-line tools pdftotext, pdfinfo and pdffonts. The tests check page text and its order,
 * page size, the title, embedded font names, and that writing to a missing folder throws
 * dv::Error. Documents come either from layoutReport or, for the font test, from pages built by
 * hand. A tool that fails or cannot run yields an empty string, so its checks fail rather than
 * crash the test.
 */
#include "core/errors.h"
#include "report/page_painter.h"
#include "report/report_fonts.h"
#include "report/report_layout.h"
#include "report/sample_report.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv::report;

namespace {
// Set DV_REPORT_KEEP_DIR to look at the PDFs the tests write.
void keep(const QString& path)
{
    // Copies the PDF only when the variable is set, keeping its file name.
    if (qEnvironmentVariableIsSet("DV_REPORT_KEEP_DIR"))
        QFile::copy(path,
                    QDir(qEnvironmentVariable("DV_REPORT_KEEP_DIR")).filePath(QFileInfo(path).fileName()));
}

QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // Waits up to 30 seconds; a timeout or a nonzero exit code yields an empty string.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class ReportPdfTest : public QObject
{
    Q_OBJECT

private slots:
    void writesHeadingsAndValues();
    void embedsTheReportFonts();
    void labelsAcrossTheSheet();
    void letterWithBoxesAndBands();
    void unwritablePathIsAnError();

private:
    // One temporary directory shared by every test of this object and removed with it.
    QTemporaryDir m_dir;
};

void ReportPdfTest::writesHeadingsAndValues()
{
    const Report report =
        dv::test::seriesSummaryReport(dv::test::seriesRows({"Plates", "Decals", "Titles"}, 4));
    const Document doc = layoutReport(report, QDateTime(QDate(2026, 3, 14), QTime(9, 26)));
    const QString path = m_dir.filePath("summary.pdf");
    writePdf(doc, path);
    keep(path);

    const QString text = runTool("pdftotext", {"-layout", path, "-"});
    // pdftotext ends each page with a form feed; skipping empty parts drops the piece after the
    // last one.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    // simplified collapses the spacing from layout mode, so only the order of words is checked.
    QVERIFY(pages[0].simplified().startsWith(
        "Vault Inventory Summary Received Serial Numbers Used Stock Total Plates"));
    QVERIFY(pages[0].simplified().contains("1/2/26 K1100 - K1199 1 99 100"));
    QVERIFY(pages[0].simplified().contains("Totals for Plates 394 400"));
    QVERIFY(pages[0].simplified().contains("Page 1 of 3"));
    QVERIFY(pages[1].simplified().startsWith("Received Serial Numbers Used Stock Total Decals"));
    QVERIFY(pages[2].simplified().contains("Grand total 1182 1200"));
    QVERIFY(pages[2].simplified().contains("Printed 3/14/26"));

    const QString info = runTool("pdfinfo", {path});
    // The PDF title metadata must carry the report heading.
    QVERIFY(info.contains(QRegularExpression("Title:\\s+Vault Inventory Summary")));
    // Letter in points.
    QVERIFY(info.contains("612 x 792 pts"));
}

void ReportPdfTest::embedsTheReportFonts()
{
    // Built by hand, without layoutReport, so only the painter and the fonts are tested.
    Document doc;
    doc.setup.paper = Paper::Legal;
    doc.pages.append(Page());
    doc.pages[0].addText(QRectF(72, 72, 400, 20), "PLAIN LINE", monoFont(12, true));
    doc.pages[0].addText(QRectF(72, 100, 400, 20), "A1234567 OCR LINE", ocrFont(12));
    doc.pages[0].addText(QRectF(72, 130, 400, 20), "Arial line", sansFont(10));
    const QString path = m_dir.filePath("fonts.pdf");
    writePdf(doc, path);
    keep(path);

    const QString fonts = runTool("pdffonts", {path});
    // pdffonts lists the embedded font names, and each report font must appear.
    QVERIFY2(fonts.contains("LiberationMono-Bold"), qPrintable(fonts));
    QVERIFY2(fonts.contains("OCRA"), qPrintable(fonts));
    QVERIFY2(fonts.contains("LiberationSans"), qPrintable(fonts));
    QVERIFY(runTool("pdfinfo", {path}).contains("612 x 1008 pts"));
    // The OCR text must still come back as readable text.
    QVERIFY(runTool("pdftotext", {path, "-"}).contains("A1234567 OCR LINE"));
}

void ReportPdfTest::labelsAcrossTheSheet()
{
    QList<QVariantMap> rows;
    for (const char* name : {"ACME MOTORS", "BOLT AUTO", "CORE CARS", "DELTA TRUCKS"})
        rows.append(
            {{"Name", name}, {"City", "ALMA"}, {"State", "DV"}, {"Zip", "12345"}, {"AgencyID", "42"}});
    Report r;
    r.name = "Shipping Labels";
    r.rows = std::make_shared<RowList>(rows);
    r.detailColumns = 3;
    r.columnGap = inch(0.25);
    r.addDetail(inch(1))
        .add(Item::box(0, 0, inch(2.33), inch(1) - 6))
        .add(Item::field("Name").at(6, 6, 150, 16).bold().size(12))
        .add(Item::format("{City} {State} {Zip}").at(6, 24, 150, 16).size(12))
        .add(Item::format(" ID# {AgencyID}").at(100, 44, 60, 14).right());
    const QString path = m_dir.filePath("labels.pdf");
    writePdf(layoutReport(r, QDateTime(QDate(2026, 3, 14), QTime(9, 0))), path);
    keep(path);

    // In layout mode the three labels of the first row share each text line.
    const QStringList lines = runTool("pdftotext", {"-layout", path, "-"}).split('\n', Qt::SkipEmptyParts);
    QVERIFY(lines.size() >= 4);
    QVERIFY(lines[0].contains(QRegularExpression("ACME MOTORS\\s+BOLT AUTO\\s+CORE CARS")));
    QCOMPARE(lines[1].simplified(), "ALMA DV 12345 ALMA DV 12345 ALMA DV 12345");
    // The fourth label falls on the next row, so it is checked in plain text output.
    QVERIFY(runTool("pdftotext", {path, "-"}).contains("DELTA TRUCKS"));
}

void ReportPdfTest::letterWithBoxesAndBands()
{
    Report r;
    r.name = "Notice";
    r.rows = std::make_shared<RowList>(QList<QVariantMap>{
        {{"TransactionNumber", "T1234"},
         {"MCO", true},
         {"Title", false},
         {"DealerNotes",
          QString("Please call the office about the missing odometer statement. ").repeated(4)}}});
    const qreal w = r.width();
    r.title.setHeight(40).add(Item::text("DOCUMENT CHECKING").at(0, 0, w, 20).bold().center().size(14));
    r.addDetail(22).fill(Qt::black).add(Item::format("Rejected Transaction Number {TransactionNumber}")
                                            .at(0, 3, w, 16)
                                            .bold()
                                            .center()
                                            .color(Qt::white));
    r.addDetail(18).fill(Qt::lightGray).add(Item::text("Reasons").at(6, 2, 200, 14).bold());
    const auto flagLine = [&](const char* flag, const char* text) {
        r.addDetail(16)
            .when([flag](const Context& c) { return c.value(flag).toBool(); })
            .add(Item::checkBox(6, 4, 8, [flag](const Context& c) { return c.value(flag).toBool(); }))
            .add(Item::text(text).at(20, 1, 400, 14));
    };
    flagLine("MCO", "MCO not signed by buyer");
    flagLine("Title", "Title not signed by Seller");
    r.addDetail(20)
        .add(Item::text("Special Notes:").at(0, 4, 90, 14).bold())
        .add(Item::field("DealerNotes").at(95, 4, 300, 14).wrap(true));
    r.addDetail(20).add(Item::text("Thank You.").at(0, 4, 200, 14));
    const QString path = m_dir.filePath("notice.pdf");
    const Document doc = layoutReport(r, QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
    writePdf(doc, path);
    keep(path);

    const QString text = runTool("pdftotext", {path, "-"}).simplified();
    QVERIFY(text.contains("Rejected Transaction Number T1234"));
    QVERIFY(text.contains("MCO not signed by buyer"));
    // Title is false, so its conditional band and line are left out.
    QVERIFY(!text.contains("Title not signed by Seller"));
    // The four repeated sentences wrap across lines and still read in order.
    QVERIFY(text.contains("missing odometer statement. Please call"));
    // The wrapped notes grow their band, pushing "Thank You." more than three 11-point lines
    // below.
    QVERIFY(doc.pages[0].findText("Thank You.")->rect.top() >
            doc.pages[0].findText("Special Notes:")->rect.top() + 3 * 11);
}

void ReportPdfTest::unwritablePathIsAnError()
{
    Document doc;
    doc.pages.append(Page());
    // QPainter warns on the failed begin; the warning is expected so it does not fail the test.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY_THROWS_EXCEPTION(dv::Error, writePdf(doc, m_dir.filePath("no/such/folder/x.pdf")));
}

QTEST_MAIN(ReportPdfTest)
#include "tst_report_pdf.moc"
