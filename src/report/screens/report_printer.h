#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace dv {

class Prompter;

namespace report {
struct Document;
class PageStream;
} // namespace report

// Sends laid-out reports to the default printer or to a PDF file chosen by the
// clerk. When the machine has no printer it says so and offers the PDF instead.
class ReportPrinter
{
public:
    ReportPrinter(Prompter& prompter, QWidget* parent);

    // Prints `copies` copies on the default printer, from the automatic paper bin.
    // Returns whether something was printed or saved.
    bool print(const report::Document& document, int copies = 1);
    // The same for pages laid out as they are printed, from the first one handed out next.
    bool print(report::PageStream& pages, int copies = 1);
    // Asks for a file name and writes the PDF there; false when cancelled or failed.
    bool saveAsPdf(const report::Document& document);
    bool saveAsPdf(report::PageStream& pages);

    // Whether the machine has a printer set up.
    bool hasPrinter() const { return m_hasPrinter(); }

    // Replace the printer check and the save dialog (tests).
    void setPrinterCheck(std::function<bool()> hasPrinter) { m_hasPrinter = std::move(hasPrinter); }
    // Tests: the printer is there and writes what it prints to the PDF file `path`.
    void setPrinterOutputFile(const QString& path)
    {
        m_printerOutputFile = path;
        m_hasPrinter = [] { return true; };
    }
    void setPdfPathChooser(std::function<QString(const QString& suggested)> choose)
    {
        m_choosePdfPath = std::move(choose);
    }

    static QString noPrinterText();
    // Sets a printer up for the document: whole sheet, copies, automatic paper bin.
    static void preparePrinter(QPrinter& printer, const report::Document& document, int copies);
    static void preparePrinter(QPrinter& printer, const QString& documentName, int copies);

private:
    bool printOnDefaultPrinter(report::PageStream& pages, int copies);

    Prompter& m_prompter;
    QWidget* m_parent;
    std::function<bool()> m_hasPrinter;
    std::function<QString(const QString&)> m_choosePdfPath;
    QString m_printerOutputFile;
};

} // namespace dv
