/*
 * Sends a report's pages to the default printer or to a PDF file. The Document overloads wrap the
 * document in a PageStream and continue with the stream overloads. print falls back to an offered
 * PDF when the machine has no printer. The printer check and the PDF path chooser are
 * std::function members set in the constructor, and tests can replace them.
 */
#include "report/screens/report_printer.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "report/page_model.h"
#include "report/page_painter.h"
#include "report/page_stream.h"
#include "shell/wait_cursor.h"

#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace dv {

namespace {
// Builds the suggested file name: an empty name becomes Report, and each character other than a
// letter, digit, space, underscore or hyphen becomes an underscore, so Sales/Q1 gives
// Sales_Q1.pdf.
QString pdfFileName(const QString& name)
{
    QString base = name.isEmpty() ? QStringLiteral("Report") : name;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _-]")), QStringLiteral("_"));
    return base + QStringLiteral(".pdf");
}
} // namespace

ReportPrinter::ReportPrinter(Prompter& prompter, QWidget* parent) : m_prompter(prompter), m_parent(parent)
{
    m_hasPrinter = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
    m_choosePdfPath = [this](const QString& suggested) {
        // Offered in the clerk's documents folder, not wherever the program was started.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileDialog::getSaveFileName(m_parent, QStringLiteral("Save as PDF"),
                                            QDir(folder).filePath(suggested),
                                            QStringLiteral("PDF Files (*.pdf)"));
    };
}

QString ReportPrinter::noPrinterText()
{
    return QStringLiteral("No printer is installed on this computer, so the report cannot be printed.\n"
                          "Save it as a PDF file instead ?");
}

bool ReportPrinter::print(const report::Document& document, int copies)
{
    report::PageStream pages(document);
    return print(pages, copies);
}

bool ReportPrinter::print(report::PageStream& pages, int copies)
{
    // An empty stream prints nothing and shows no message.
    if (!pages.hasNext())
        return false;
    if (!m_hasPrinter())
        return m_prompter.confirmYes(noPrinterText()) && saveAsPdf(pages);
    return printOnDefaultPrinter(pages, copies);
}

bool ReportPrinter::printOnDefaultPrinter(report::PageStream& pages, int copies)
{
    QPrinter printer(QPrinter::HighResolution);
    // A test output file set by setPrinterOutputFile takes the place of the default printer.
    if (m_printerOutputFile.isEmpty())
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    else
        printer.setOutputFileName(m_printerOutputFile);
    preparePrinter(printer, pages.name(), copies);
    {
        WaitCursor wait;
        if (report::paintPages(printer, pages))
            return true;
    }
    // The wait cursor's scope has ended, so the error shows with the normal cursor.
    m_prompter.error(QStringLiteral("The report could not be printed on ") + printer.printerName());
    return false;
}

void ReportPrinter::preparePrinter(QPrinter& printer, const report::Document& document, int copies)
{
    preparePrinter(printer, document.name, copies);
}

void ReportPrinter::preparePrinter(QPrinter& printer, const QString& documentName, int copies)
{
    // Full page puts painting coordinates at the sheet's corner rather than at the printable
    // area's.
    printer.setFullPage(true);
    printer.setDocName(documentName);
    printer.setCopyCount(copies);
    printer.setPaperSource(QPrinter::Auto);
}

bool ReportPrinter::saveAsPdf(const report::Document& document)
{
    report::PageStream pages(document);
    return saveAsPdf(pages);
}

bool ReportPrinter::saveAsPdf(report::PageStream& pages)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = m_choosePdfPath(QDir(documents).filePath(pdfFileName(pages.name())));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    // summary becomes summary.pdf; Report.PDF is kept as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        WaitCursor wait;
        report::writePdf(pages, path);
    } catch (const Error& e) {
        m_prompter.error(e.message());
        return false;
    }
    return true;
}

} // namespace dv
