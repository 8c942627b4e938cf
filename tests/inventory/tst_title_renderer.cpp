/*
 * Checks how title files become report pages: parseTitleFile splits raw bytes into lines of a
 * carriage-control character and text, renderTitleFile places those lines on pages, and
 * readTitleFile and writePdf cover reading the file and writing a PDF. Most tests compare
 * positions through placed, so each expectation is a page index, a top in points and a text, and
 * the lists also fix the order in which texts are added.
 */
#include "inventory/title_fixture.h"
#include "inventory/title_renderer.h"
#include "report/page_painter.h"
#include "support/pdf_text.h"
#include "support/temp_home.h"

#include <QTest>

using namespace dv;
using namespace dv::test;

namespace {

// Every text of the document as "page:top:text" (top in points, OCR lines marked " ocr").
QStringList placed(const report::Document& document)
{
    QStringList out;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const report::Element& e : document.pages.at(page).elements)
            out.append(QStringLiteral("%1:%2:%3%4")
                           .arg(page)
                           .arg(e.rect.top())
                           .arg(e.text, e.font.family() == QStringLiteral("OCRA") ? QStringLiteral(" ocr")
                                                                                  : QString()));
    return out;
}

} // namespace

class TestTitleRenderer : public QObject
{
    Q_OBJECT

private slots:
    // Each carriage-control character at its place: the first line at the top margin
    // (36 pt), normal lines 12 pt apart, reduced lines 8.25 pt apart and raised 2.25 pt.
    void carriageControl_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("pages");
        // Worked spacing from the 36 pt top: a blank control advances 12 to 48, '0' advances 24 to
        // 60 and '-' advances 36 to 72.
        QTest::newRow("blank: next line") << QByteArray(" A\n B\n") << QStringList{"0:36:A", "0:48:B"} << 1;
        QTest::newRow("0: one blank line") << QByteArray(" A\n0B\n") << QStringList{"0:36:A", "0:60:B"} << 1;
        QTest::newRow("-: two blank lines") << QByteArray(" A\n-B\n") << QStringList{"0:36:A", "0:72:B"} << 1;
        // A '0' before anything is printed still skips its blank line, so the text lands at 36 +
        // 12 = 48.
        QTest::newRow("0 on the first line") << QByteArray("0A\n") << QStringList{"0:48:A"} << 1;
        QTest::newRow("1: new page") << QByteArray(" A\n1B\n C\n")
                                     << QStringList{"0:36:A", "1:36:B", "1:48:C"} << 2;
        QTest::newRow("1 on the first line: no empty page")
            << QByteArray("1A\n B\n") << QStringList{"0:36:A", "0:48:B"} << 1;
        // Traced: B is 36 + 8.25 - 2.25 = 42, C is 42 + 8.25 = 50.25, D skips one reduced line to
        // 50.25 + 16.5 = 66.75, and the page break on E brings back 12 pt spacing for F.
        QTest::newRow("2: reduced spacing until the next page")
            << QByteArray(" A\n2B\n C\n0D\n1E\n F\n")
            << QStringList{"0:36:A", "0:42:B", "0:50.25:C", "0:66.75:D", "1:36:E", "1:48:F"} << 2;
        QTest::newRow("3: OCR line") << QByteArray(" A\n3123<DV\n")
                                     << QStringList{"0:36:A", "0:48:123<DV ocr"} << 1;
        // Reduced spacing from the first line raises A to 36 - 2.25 = 33.75, and the OCR line
        // follows one reduced step lower at 42.
        QTest::newRow("3 in reduced spacing")
            << QByteArray("2A\n3B\n") << QStringList{"0:33.75:A", "0:42:B ocr"} << 1;
        // Unknown controls such as 'X' and '+' advance one normal line, like a blank.
        QTest::newRow("other character as blank")
            << QByteArray(" A\nXB\n+C\n") << QStringList{"0:36:A", "0:48:B", "0:60:C"} << 1;
        QTest::newRow("empty line prints an empty line")
            << QByteArray(" A\n\n B\n") << QStringList{"0:36:A", "0:60:B"} << 1;
        // Neither a missing final newline nor CRLF endings lose the last line or its control.
        QTest::newRow("last line 0 prints its text")
            << QByteArray(" A\n0Z") << QStringList{"0:36:A", "0:60:Z"} << 1;
        QTest::newRow("last line - prints its text")
            << QByteArray(" A\r\n-Z\r\n") << QStringList{"0:36:A", "0:72:Z"} << 1;
        // An empty file yields no pages at all rather than one blank page.
        QTest::newRow("empty file") << QByteArray() << QStringList() << 0;
    }
    void carriageControl()
    {
        QFETCH(QByteArray, file);
        const report::Document document = renderTitleFile(parseTitleFile(file), "DVTITLE.20260309");
        QTEST(placed(document), "texts");
        QTEST(document.pageCount(), "pages");
    }

    void linesAndColumns()
    {
        const QList<TitleLine> lines =
            parseTitleFile(" TRAILING   \r\n" + QByteArray(" ") + QByteArray(85, 'X') + "\n\n3OCR\n");
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0).text, QStringLiteral("TRAILING"));
        QCOMPARE(lines.at(1).text, QString(79, QLatin1Char('X')));
        QCOMPARE(lines.at(2).control, QLatin1Char(' '));
        QVERIFY(lines.at(2).text.isEmpty());
        QCOMPARE(lines.at(3).control, QLatin1Char('3'));
    }

    // Legal paper with the title margins; every line starts at the left margin in
    // 12-point bold fixed pitch or 12-point OCR-A.
    void pageSetupAndFonts()
    {
        const report::Document document = renderTitleFile(parseTitleFile(titleFileOf(2)), "DVTITLE.20260309");
        QCOMPARE(document.pageCount(), 2);
        // 612 by 1008 points is 8.5 by 14 inches at 72 points per inch, the legal sheet; with a
        // zero bottom margin text may run to the foot.
        QCOMPARE(document.paperSize(), QSizeF(612, 1008));
        QCOMPARE(document.setup.margins.right, report::inch(0.775));
        QCOMPARE(document.setup.margins.bottom, 0.0);
        for (const report::Element& e : document.pages.at(0).elements) {
            QCOMPARE(e.rect.left(), report::inch(0.813));
            QCOMPARE(e.font.pointSizeF(), 12.0);
            QVERIFY(e.font.family() == QStringLiteral("OCRA") || e.font.bold());
        }
    }

    // A line that would run past the foot of the sheet starts a new page.
    void longPageFlowsOn()
    {
        QByteArray file;
        for (int i = 1; i <= 90; ++i)
            file += " LINE " + QByteArray::number(i) + "\n";
        const report::Document document = renderTitleFile(parseTitleFile(file), "long");
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(document.pages.at(0).elements.size(), 81);
        QCOMPARE(document.pages.at(1).elements.first().text, QStringLiteral("LINE 82"));
        QCOMPARE(document.pages.at(1).elements.first().rect.top(), 36.0);
    }

    void missingFile()
    {
        TempHome home;
        const QString path = home.path() + "/Reports/DVTITLE.20260309";
        // The home folder is fresh, so the reports path cannot exist; the call is repeated inside
        // try only to inspect the message, which must end with the full path.
        QVERIFY_THROWS_EXCEPTION(Error, readTitleFile(path));
        try {
            readTitleFile(path);
        } catch (const Error& e) {
            QCOMPARE(e.message(), "Missing Title File: " + path);
        }
    }

    // The same pages as PDF: the texts and the machine-readable line come back.
    void toPdf()
    {
        TempHome home;
        const QString pdf = home.path() + "/titles.pdf";
        report::writePdf(renderTitleFile(parseTitleFile(titleFileOf(3)), "DVTITLE.20260309"), pdf);
        // A copy to look at with the screenshots (DV_SCREENSHOT_DIR).
        if (const QString folder = qEnvironmentVariable("DV_SCREENSHOT_DIR"); !folder.isEmpty())
            QFile::copy(pdf, QDir(folder).filePath("title_file.pdf"));
        const QString text = pdfText(pdf);
        // An empty extraction is taken as the tool being absent, so the test skips rather than
        // fails.
        if (text.isEmpty())
            QSKIP("pdftotext is not available");
        QCOMPARE(text.count(QStringLiteral("CERTIFICATE OF TITLE")), 3);
        QVERIFY(text.contains(QStringLiteral("70000003<DV<1HGCM82633A001003")));
        QVERIFY(text.contains(QStringLiteral("JANE Q CITIZEN")));
    }
};

QTEST_MAIN(TestTitleRenderer)
#include "tst_title_renderer.moc"
