#include "report/screens/report_printer.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "report/page_model.h"
#include "report/page_painter.h"

#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace dv {

namespace {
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
    if (document.pageCount() == 0)
        return false;
    if (!m_hasPrinter())
        return m_prompter.confirmYes(noPrinterText()) && saveAsPdf(document);
    return printOnDefaultPrinter(document, copies);
}

bool ReportPrinter::printOnDefaultPrinter(const report::Document& document, int copies)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    preparePrinter(printer, document, copies);
    if (report::paintDocument(printer, document))
        return true;
    m_prompter.error(QStringLiteral("The report could not be printed on ") + printer.printerName());
    return false;
}

void ReportPrinter::preparePrinter(QPrinter& printer, const report::Document& document, int copies)
{
    printer.setFullPage(true);
    printer.setDocName(document.name);
    printer.setCopyCount(copies);
    printer.setPaperSource(QPrinter::Auto);
}

bool ReportPrinter::saveAsPdf(const report::Document& document)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = m_choosePdfPath(QDir(documents).filePath(pdfFileName(document.name)));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        report::writePdf(document, path);
    } catch (const Error& e) {
        m_prompter.error(e.message());
        return false;
    }
    return true;
}

} // namespace dv
