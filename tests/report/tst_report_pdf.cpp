#include "report/page_painter.h"
#include "report/report_fonts.h"
#include "report/report_layout.h"
#include "sample_report.h"
#include "shell/errors.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv::report;

namespace {
QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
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
    void unwritablePathIsAnError();

private:
    QTemporaryDir m_dir;
};

void ReportPdfTest::writesHeadingsAndValues()
{
    const Report report = dv::test::seriesSummaryReport(dv::test::seriesRows({"Plates", "Decals", "Titles"}, 4));
    const Document doc = layoutReport(report, QDateTime(QDate(2026, 3, 14), QTime(9, 26)));
    const QString path = m_dir.filePath("summary.pdf");
    writePdf(doc, path);
    if (qEnvironmentVariableIsSet("DV_REPORT_SAMPLE_PDF"))
        QFile::copy(path, qEnvironmentVariable("DV_REPORT_SAMPLE_PDF"));

    const QString text = runTool("pdftotext", {"-layout", path, "-"});
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages[0].simplified().startsWith("Vault Inventory Summary Received Serial Numbers Used Stock Total Plates"));
    QVERIFY(pages[0].simplified().contains("1/2/26 K1100 - K1199 1 99 100"));
    QVERIFY(pages[0].simplified().contains("Totals for Plates 394 400"));
    QVERIFY(pages[0].simplified().contains("Page 1 of 3"));
    QVERIFY(pages[1].simplified().startsWith("Received Serial Numbers Used Stock Total Decals"));
    QVERIFY(pages[2].simplified().contains("Grand total 1182 1200"));
    QVERIFY(pages[2].simplified().contains("Printed 3/14/26"));

    const QString info = runTool("pdfinfo", {path});
    QVERIFY(info.contains(QRegularExpression("Title:\\s+Vault Inventory Summary")));
    QVERIFY(info.contains("612 x 792 pts"));
}

void ReportPdfTest::embedsTheReportFonts()
{
    Document doc;
    doc.setup.paper = Paper::Legal;
    doc.pages.append(Page());
    doc.pages[0].addText(QRectF(72, 72, 400, 20), "PLAIN LINE", monoFont(12, true));
    doc.pages[0].addText(QRectF(72, 100, 400, 20), "A1234567 OCR LINE", ocrFont(12));
    doc.pages[0].addText(QRectF(72, 130, 400, 20), "Arial line", sansFont(10));
    const QString path = m_dir.filePath("fonts.pdf");
    writePdf(doc, path);

    const QString fonts = runTool("pdffonts", {path});
    QVERIFY2(fonts.contains("LiberationMono-Bold"), qPrintable(fonts));
    QVERIFY2(fonts.contains("OCRA"), qPrintable(fonts));
    QVERIFY2(fonts.contains("LiberationSans"), qPrintable(fonts));
    QVERIFY(runTool("pdfinfo", {path}).contains("612 x 1008 pts"));
    QVERIFY(runTool("pdftotext", {path, "-"}).contains("A1234567 OCR LINE"));
}

void ReportPdfTest::unwritablePathIsAnError()
{
    Document doc;
    doc.pages.append(Page());
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY_THROWS_EXCEPTION(dv::Error, writePdf(doc, m_dir.filePath("no/such/folder/x.pdf")));
}

QTEST_MAIN(ReportPdfTest)
#include "tst_report_pdf.moc"
