#pragma once

#include "report/lazy_document.h"
#include "report/screens/report_printer.h"

#include <QDialog>

class QComboBox;
class QDateTime;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace dv {

class Prompter;
class PreviewPageView;

namespace report {
struct Report;
}

// The report preview: one page at a time with first/previous/next/last and
// "Page n of m", zoom (fit width, whole page, percentages), Print and Save as PDF
// (unless it is opened to view only) and Close; Escape and Alt+X close. A report is laid out as the clerk
// moves through it: page 1 shows at once, "Page n of ?" until the layout has reached the end, and Last lays
// out the rest under the wait cursor.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    // What the preview offers besides the pages: Print and Save as PDF, or only a look
    // (for documents that go on paper through their own command, such as title runs).
    enum class Offer { PrintAndPdf, ViewOnly };

    ReportPreview(report::Document document, Prompter& prompter, QWidget* parent = nullptr,
                  Offer offer = Offer::PrintAndPdf);
    // Lays the report out as its pages are shown, stamped with `printedAt`.
    ReportPreview(const report::Report& report, const QDateTime& printedAt, Prompter& prompter,
                  QWidget* parent = nullptr);

    int currentPage() const { return m_page; } // 0-based
    void showPage(int index);
    // Zoom choices as the list shows them: "Fit width", "Whole page", "50%" ... "200%".
    void setZoom(const QString& choice);
    QString pageText() const;
    // Whether the document has a page at all (a report may have none).
    bool hasPages() { return m_document.page(0) != nullptr; }
    ReportPrinter& printer() { return m_printer; }
    const PreviewPageView* pageView() const { return m_view; }

protected:
    // The fitted zooms follow the size of the page's viewport, which the layout sets
    // only after the dialog itself has been resized.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Page Up, Page Down, Home and End turn the pages; Alt+X closes.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build(Offer offer);
    void addOutputButtons(); // Print and Save as PDF
    QPushButton* addButton(const QString& text, const QString& name, const QString& hint);
    void showLastPage();
    void lookAhead();
    void applyZoom();
    void updateControls();

    report::LazyDocument m_document;
    ReportPrinter m_printer;
    int m_page = 0;
    PreviewPageView* m_view;
    QScrollArea* m_scroll;
    QLabel* m_pageLabel;
    QComboBox* m_zoom;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
    QHBoxLayout* m_bar;
};

// Shows the report in the preview (modal), stamped with the time of printing
// from dv::Clock and laid out as the clerk moves through it. A report without
// pages shows nothing.
void previewReport(const report::Report& report, Prompter& prompter, QWidget* parent);
void previewDocument(const report::Document& document, Prompter& prompter, QWidget* parent,
                     ReportPreview::Offer offer = ReportPreview::Offer::PrintAndPdf);
// Prints the report on the default printer without a preview, each page sent
// as soon as it is laid out.
bool printReport(const report::Report& report, Prompter& prompter, QWidget* parent, int copies = 1);

} // namespace dv
