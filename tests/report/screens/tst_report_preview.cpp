/*
 * Drives the report preview window, its printer and its PDF output with the sample series report.
 * The tests check page navigation, the page label, zoom, keyboard keys, PDF saving, the no-printer
 * prompt and which buttons a preview offers. Most tests build a laid-out Document through
 * threePages; others hand a Report and a fixed time to the preview, which then lays out pages
 * itself as the clerk moves. A ScriptedPrompter answers dialogs and records what was shown, and
 * PDF choosers return paths in the shared temporary folder. Several tests run the pdfinfo and
 * pdftotext tools to read the written PDFs back.
 */
#include "report/page_painter.h"
#include "report/report_layout.h"
#include "report/sample_report.h"
#include "report/screens/preview_page_view.h"
#include "report/screens/report_preview.h"
#include "support/scripted_prompter.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
using namespace dv::report;

namespace {
// Three descriptions of four rows each, with a new page per description, give the three pages the
// labels expect; the fixed time keeps the printed footer the same on every run.
Document threePages()
{
    return layoutReport(test::seriesSummaryReport(test::seriesRows({"Plates", "Decals", "Titles"}, 4)),
                        QDateTime(QDate(2026, 3, 14), QTime(9, 26)));
}

// Finds a button by object name; findChild returns null when the preview has no such button, which
// whatThePreviewOffers relies on.
QPushButton* button(QWidget& window, const char* name)
{
    return window.findChild<QPushButton*>(name);
}
} // namespace

class ReportPreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void navigation_data();
    void navigation();
    void reportLaidOutAsTheClerkMoves_data();
    void reportLaidOutAsTheClerkMoves();
    void shortReportCountsItsPagesOnceShown();
    void savesAReportFromItsFirstPage();
    void zoom_data();
    void zoom();
    void keys_data();
    void keys();
    void saveAsPdf();
    void noPrinterOffersPdf_data();
    void noPrinterOffersPdf();
    void printerPlacesTextLikeThePdf();
    void whatThePreviewOffers_data();
    void whatThePreviewOffers();

private:
    // Every test writes its PDFs into this one folder, which is removed with the test object.
    QTemporaryDir m_dir;
};

void ReportPreviewTest::navigation_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("backEnabled");
    QTest::addColumn<bool>("forwardEnabled");
    // Each row lists button names clicked in order, the expected label, and whether the back
    // buttons (first, previous) and forward buttons (next, last) are enabled.
    QTest::newRow("opens on the first") << QStringList() << "Page 1 of 3" << false << true;
    QTest::newRow("next") << QStringList{"next"} << "Page 2 of 3" << true << true;
    QTest::newRow("last") << QStringList{"last"} << "Page 3 of 3" << true << false;
    QTest::newRow("last, previous") << QStringList{"last", "previous"} << "Page 2 of 3" << true << true;
    QTest::newRow("next, first") << QStringList{"next", "first"} << "Page 1 of 3" << false << true;
}

void ReportPreviewTest::navigation()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, label);
    QFETCH(bool, backEnabled);
    QFETCH(bool, forwardEnabled);
    test::ScriptedPrompter prompter;
    ReportPreview preview(threePages(), prompter);
    preview.show();
    for (const QString& name : clicks)
        QTest::mouseClick(button(preview, qPrintable(name)), Qt::LeftButton);
    QCOMPARE(preview.findChild<QLabel*>("pageLabel")->text(), label);
    // currentPage is zero-based; the label's second word is the one-based number, for example 2
    // from "Page 2 of 3".
    QCOMPARE(preview.currentPage() + 1, label.section(' ', 1, 1).toInt());
    QCOMPARE(button(preview, "first")->isEnabled(), backEnabled);
    QCOMPARE(button(preview, "previous")->isEnabled(), backEnabled);
    QCOMPARE(button(preview, "next")->isEnabled(), forwardEnabled);
    QCOMPARE(button(preview, "last")->isEnabled(), forwardEnabled);
}

void ReportPreviewTest::reportLaidOutAsTheClerkMoves_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("forwardEnabled");
    // Here the preview lays out pages on demand, so the total shows as ? until the last page has
    // been reached.
    QTest::newRow("opens on the first") << QStringList() << "Page 1 of ?" << true;
    QTest::newRow("next") << QStringList{"next"} << "Page 2 of ?" << true;
    QTest::newRow("last") << QStringList{"last"} << "Page 4 of 4" << false;
    QTest::newRow("last, first") << QStringList{"last", "first"} << "Page 1 of 4" << true;
    // Five nexts from the first page: three reach page 4, after which next is disabled and the
    // loop skips the rest.
    QTest::newRow("on past the last") << QStringList(5, "next") << "Page 4 of 4" << false;
}

void ReportPreviewTest::reportLaidOutAsTheClerkMoves()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, label);
    QFETCH(bool, forwardEnabled);
    test::ScriptedPrompter prompter;
    // A description per page: four pages.
    Report report =
        test::seriesSummaryReport(test::seriesRows({"Decals", "Motorcycle", "Plates", "Trailer"}, 10));
    // Replaces the footer's last item, the "Page {page} of {pages}" text, with one that needs no
    // page total.
    report.pageFooter.items.last() = Item::format("Page {page}").at(0, 0, 100, 12);
    ReportPreview preview(report, QDateTime(QDate(2026, 3, 14), QTime(9, 26)), prompter);
    preview.show();
    // Clicks on disabled buttons are skipped, so a list of clicks may run past the last page.
    for (const QString& name : clicks)
        if (button(preview, qPrintable(name))->isEnabled())
            QTest::mouseClick(button(preview, qPrintable(name)), Qt::LeftButton);
    QCOMPARE(preview.pageText(), label);
    QCOMPARE(button(preview, "next")->isEnabled(), forwardEnabled);
    QCOMPARE(button(preview, "last")->isEnabled(), forwardEnabled);
}

void ReportPreviewTest::shortReportCountsItsPagesOnceShown()
{
    test::ScriptedPrompter prompter;
    const Report report = test::seriesSummaryReport(test::seriesRows({"Plates", "Decals"}, 10));
    ReportPreview preview(report, QDateTime(QDate(2026, 3, 14), QTime(9, 26)), prompter);
    preview.show();
    // QTRY_COMPARE polls while events run, so the count of 2 may arrive after show returns; this
    // footer still uses {pages}.
    QTRY_COMPARE(preview.pageText(), "Page 1 of 2");
    QVERIFY(button(preview, "next")->isEnabled());
}

void ReportPreviewTest::savesAReportFromItsFirstPage()
{
    test::ScriptedPrompter prompter;
    const Report report = test::seriesSummaryReport(test::seriesRows({"Plates", "Decals", "Titles"}, 4));
    ReportPreview preview(report, QDateTime(QDate(2026, 3, 14), QTime(9, 26)), prompter);
    // The preview is never shown; it moves to page 2 before saving to check that saving writes
    // every page and leaves the view where it was.
    QTest::mouseClick(button(preview, "next"), Qt::LeftButton);
    preview.printer().setPdfPathChooser([&](const QString&) { return m_dir.filePath("streamed.pdf"); });
    QTest::mouseClick(button(preview, "savePdf"), Qt::LeftButton);
    QProcess info;
    info.start("pdfinfo", {m_dir.filePath("streamed.pdf")});
    info.waitForFinished();
    // pdfinfo must be on the path; its Pages line must read 3, the whole report, not just the
    // pages from the current one on.
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+3\\n")));
    QCOMPARE(preview.pageText(), "Page 2 of 3");
}

void ReportPreviewTest::zoom_data()
{
    QTest::addColumn<QString>("choice");
    QTest::newRow("fit width") << "Fit width";
    QTest::newRow("whole page") << "Whole page";
    QTest::newRow("100%") << "100%";
    QTest::newRow("50%") << "50%";
}

void ReportPreviewTest::zoom()
{
    QFETCH(QString, choice);
    test::ScriptedPrompter prompter;
    ReportPreview preview(threePages(), prompter);
    preview.resize(800, 700);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.setZoom(choice);
    // Both sizes drop the page view's border on each side, so the checks compare the sheet with
    // the room it has in the viewport.
    const QSize room = preview.findChild<QScrollArea*>()->viewport()->size() -
                       QSize(2 * PreviewPageView::border, 2 * PreviewPageView::border);
    const QSize sheet =
        preview.pageView()->size() - QSize(2 * PreviewPageView::border, 2 * PreviewPageView::border);
    if (choice == "Fit width") {
        // One pixel of rounding is allowed in each comparison.
        QVERIFY(qAbs(sheet.width() - room.width()) <= 1);
    } else if (choice == "Whole page") {
        QVERIFY(sheet.width() <= room.width() + 1 && sheet.height() <= room.height() + 1);
        // Whole page must fit both ways and fill at least one of them.
        QVERIFY(qAbs(sheet.height() - room.height()) <= 1 || qAbs(sheet.width() - room.width()) <= 1);
    } else {
        // The sheet is 8.5 inches wide at the chosen scale: "50%" gives 0.5, so at 96 logical dpi
        // the expected width is 408 pixels.
        const qreal percent = choice.chopped(1).toDouble() / 100;
        QVERIFY(qAbs(sheet.width() - 8.5 * preview.logicalDpiX() * percent) <= 1);
    }
    // Setting DV_REPORT_PREVIEW_PNG saves a picture of the fit-width preview to that path.
    if (qEnvironmentVariableIsSet("DV_REPORT_PREVIEW_PNG") && choice == "Fit width")
        preview.grab().save(qEnvironmentVariable("DV_REPORT_PREVIEW_PNG"));
}

void ReportPreviewTest::keys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("open");
    // page is the expected zero-based page after the keys, and open is whether the preview is
    // still visible; with three pages, End lands on index 2.
    QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << 1 << true;
    QTest::newRow("end, page up") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 1 << true;
    QTest::newRow("end, home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << true;
    QTest::newRow("escape") << QList<int>{Qt::Key_PageDown, Qt::Key_Escape} << 1 << false;
    // A modifier is packed into the key value with a bitwise or, and keys() splits it apart again
    // with the modifier mask.
    QTest::newRow("alt+x") << QList<int>{int(Qt::AltModifier) | Qt::Key_X} << 0 << false;
}

void ReportPreviewTest::keys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, page);
    QFETCH(bool, open);
    test::ScriptedPrompter prompter;
    ReportPreview preview(threePages(), prompter);
    preview.show();
    // Keys go to the focus widget, so the window must be active before any are sent.
    preview.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    QCOMPARE(preview.currentPage(), page);
    QCOMPARE(preview.isVisible(), open);
}

void ReportPreviewTest::saveAsPdf()
{
    test::ScriptedPrompter prompter;
    ReportPreview preview(threePages(), prompter);
    QString suggested;
    // The chooser records the suggested path and answers with a name that has no extension; the
    // test then expects the file at chosen.pdf.
    preview.printer().setPdfPathChooser([&](const QString& s) {
        suggested = s;
        return m_dir.filePath("chosen");
    });
    QTest::mouseClick(button(preview, "savePdf"), Qt::LeftButton);
    QVERIFY(suggested.endsWith("/Vault Inventory Summary.pdf"));
    // The written file must exceed 1000 bytes, and saving from the preview must show the prompter
    // nothing.
    QVERIFY(QFileInfo(m_dir.filePath("chosen.pdf")).size() > 1000);
    QVERIFY(prompter.shown.isEmpty());
}

void ReportPreviewTest::noPrinterOffersPdf_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("written");
    // The rows cover the clerk answering Yes with a path, answering No, and answering Yes but
    // getting an empty path back from the save chooser.
    QTest::newRow("saves the PDF") << true << "offered.pdf" << true;
    QTest::newRow("clerk declines") << false << "offered.pdf" << false;
    QTest::newRow("save dialog cancelled") << true << "" << false;
}

void ReportPreviewTest::noPrinterOffersPdf()
{
    QFETCH(bool, yes);
    QFETCH(QString, chosen);
    QFETCH(bool, written);
    test::ScriptedPrompter prompter;
    prompter.setNextAnswer(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
    ReportPrinter printer(prompter, nullptr);
    // The printer check reports no printer, so print turns to the yes-or-no offer of a PDF.
    printer.setPrinterCheck([] { return false; });
    const QString path = chosen.isEmpty() ? QString() : m_dir.filePath(chosen);
    // Removing any file left by an earlier row makes the existence check below reflect this row
    // only.
    if (!path.isEmpty())
        QFile::remove(path);
    printer.setPdfPathChooser([&](const QString&) { return path; });

    // print returns whether a PDF was written; the prompter must have shown one confirmation with
    // the no-printer text and Yes/No buttons.
    QCOMPARE(printer.print(threePages()), written);
    QCOMPARE(prompter.shown, QStringList{"confirm: " + ReportPrinter::noPrinterText()});
    QCOMPARE(prompter.buttonSets, QList<Prompter::Buttons>{Prompter::Buttons::YesNo});
    QCOMPARE(QFile::exists(path), written);
}

void ReportPreviewTest::printerPlacesTextLikeThePdf()
{
    // The printer path, sent to the printer's own PDF output, must put the text
    // where the PDF writer puts it (no printer margins moving the origin).
    const Document doc = threePages();
    const QString written = m_dir.filePath("written.pdf");
    writePdf(doc, written);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath("printed.pdf"));
    ReportPrinter::preparePrinter(printer, doc, 1);
    QVERIFY(paintDocument(printer, doc));

    const auto firstWords = [](const QString& path) {
        QProcess p;
        // pdftotext -bbox writes each word of page 1 with its box; the first six words are kept as
        // text@x,y, with the coordinates rounded to whole numbers so that tiny differences do not
        // count.
        p.start("pdftotext", {"-bbox", "-l", "1", path, "-"});
        p.waitForFinished();
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
        QStringList words;
        for (auto it = word.globalMatch(html); it.hasNext() && words.size() < 6;) {
            const auto m = it.next();
            words << QStringLiteral("%1@%2,%3")
                         .arg(m.captured(3))
                         .arg(qRound(m.captured(1).toDouble()))
                         .arg(qRound(m.captured(2).toDouble()));
        }
        return words;
    };
    const QStringList expected = firstWords(written);
    QCOMPARE(expected.size(), 6);
    // Six words are needed, the first from the report title, before the printed file is compared
    // word by word and position by position.
    QVERIFY2(expected.first().startsWith("Vault@"), qPrintable(expected.join(' ')));
    QCOMPARE(firstWords(m_dir.filePath("printed.pdf")), expected);
    QProcess info;
    info.start("pdfinfo", {m_dir.filePath("printed.pdf")});
    info.waitForFinished();
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY(text.contains(QRegularExpression("Pages:\\s+3\\n")));
    // 612 x 792 points is an 8.5 by 11 inch page at 72 points per inch, the sheet width the zoom
    // test also assumes.
    QVERIFY(text.contains("612 x 792 pts"));
}

QTEST_MAIN(ReportPreviewTest)
// A preview opened to view only has no way to put the pages on paper or into a file.
void ReportPreviewTest::whatThePreviewOffers_data()
{
    // output says whether the print and savePdf buttons exist for that offer.
    QTest::addColumn<ReportPreview::Offer>("offer");
    QTest::addColumn<bool>("output");
    QTest::newRow("print and PDF") << ReportPreview::Offer::PrintAndPdf << true;
    QTest::newRow("view only") << ReportPreview::Offer::ViewOnly << false;
}

void ReportPreviewTest::whatThePreviewOffers()
{
    QFETCH(ReportPreview::Offer, offer);
    QFETCH(bool, output);
    test::ScriptedPrompter prompter;
    ReportPreview preview(threePages(), prompter, nullptr, offer);
    preview.show();
    QCOMPARE(button(preview, "print") != nullptr, output);
    QCOMPARE(button(preview, "savePdf") != nullptr, output);
    // Close and page navigation remain under either offer.
    QVERIFY(button(preview, "close"));
    QTest::mouseClick(button(preview, "next"), Qt::LeftButton);
    QCOMPARE(preview.pageText(), QStringLiteral("Page 2 of 3"));
}

#include "tst_report_preview.moc"
