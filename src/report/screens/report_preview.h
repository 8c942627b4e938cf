#pragma once

#include "report/page_model.h"
#include "report/screens/report_printer.h"

#include <QDialog>

class QComboBox;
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
// "Page n of m", zoom (fit width, whole page, percentages), Print, Save as PDF
// and Close; Escape and Alt+X close.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    ReportPreview(report::Document document, Prompter& prompter, QWidget* parent = nullptr);

    int currentPage() const { return m_page; } // 0-based
    void showPage(int index);
    // Zoom choices as the list shows them: "Fit width", "Whole page", "50%" ... "200%".
    void setZoom(const QString& choice);
    QString pageText() const;
    ReportPrinter& printer() { return m_printer; }
    const PreviewPageView* pageView() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Page Up, Page Down, Home and End turn the pages; Alt+X closes.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* addButton(const QString& text, const QString& name, const QString& hint);
    void applyZoom();
    void updateControls();

    report::Document m_document;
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

// Lays the report out, stamped with the time of printing from dv::Clock, and
// shows it in the preview (modal). A report without pages shows nothing.
void previewReport(const report::Report& report, Prompter& prompter, QWidget* parent);
void previewDocument(const report::Document& document, Prompter& prompter, QWidget* parent);
// Lays the report out and prints it on the default printer without a preview.
bool printReport(const report::Report& report, Prompter& prompter, QWidget* parent, int copies = 1);

} // namespace dv
