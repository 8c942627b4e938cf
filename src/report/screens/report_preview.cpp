/*
 * Runs the modal report preview: build lays out the button bar, the zoom list and a scroll area
 * holding one PreviewPageView, and wires each control through connectCommand. Every page change
 * goes through showPage, which asks the lazily laid-out document for the page, hands it to the
 * view and refreshes the label and buttons through updateControls. While the page count is still
 * unknown, showPage queues lookAhead. applyZoom recomputes the zoom on a new choice and on each
 * viewport resize; the free functions open the preview or print without one.
 */
#include "report/screens/report_preview.h"

#include "core/clock.h"
#include "core/error_handler.h"
#include "report/page_stream.h"
#include "report/report.h"
#include "report/screens/preview_page_view.h"
#include "shell/command_connection.h"
#include "shell/wait_cursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace dv {

namespace {
// applyZoom compares the list's text with these, so they must match the entries; any other entry
// is read as a percentage.
const QString fitWidth = QStringLiteral("Fit width");
const QString wholePage = QStringLiteral("Whole page");
} // namespace

ReportPreview::ReportPreview(report::Document document, Prompter& prompter, QWidget* parent, Offer offer)
    : QDialog(parent), m_document(std::move(document)), m_printer(prompter, this),
      m_view(new PreviewPageView), m_scroll(new QScrollArea(this)), m_pageLabel(new QLabel(this)),
      m_zoom(new QComboBox(this)), m_bar(new QHBoxLayout)
{
    build(offer);
}

ReportPreview::ReportPreview(const report::Report& report, const QDateTime& printedAt, Prompter& prompter,
                             QWidget* parent)
    : QDialog(parent), m_document(report, printedAt), m_printer(prompter, this), m_view(new PreviewPageView),
      m_scroll(new QScrollArea(this)), m_pageLabel(new QLabel(this)), m_zoom(new QComboBox(this)),
      m_bar(new QHBoxLayout)
{
    build(Offer::PrintAndPdf);
}

void ReportPreview::build(Offer offer)
{
    setWindowTitle(m_document.name().isEmpty() ? QStringLiteral("Print Preview") : m_document.name());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_first = addButton(QStringLiteral("|<"), QStringLiteral("first"), QStringLiteral("First page"));
    m_previous = addButton(QStringLiteral("<"), QStringLiteral("previous"), QStringLiteral("Previous page"));
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_bar->addWidget(m_pageLabel);
    m_next = addButton(QStringLiteral(">"), QStringLiteral("next"), QStringLiteral("Next page"));
    m_last = addButton(QStringLiteral(">|"), QStringLiteral("last"), QStringLiteral("Last page"));
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setToolTip(QStringLiteral("Zoom"));
    m_zoom->setFocusPolicy(Qt::NoFocus); // leaves Page Up and Page Down to turn the pages
    // Fit width becomes current here, before applyZoom is connected, so it first takes effect on
    // the viewport's first resize through eventFilter.
    m_zoom->addItems({fitWidth, wholePage, QStringLiteral("50%"), QStringLiteral("75%"),
                      QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    m_bar->addSpacing(12);
    m_bar->addWidget(m_zoom);
    m_bar->addStretch();
    if (offer == Offer::PrintAndPdf)
        addOutputButtons();
    QPushButton* close =
        addButton(QStringLiteral("&Close"), QStringLiteral("close"), QStringLiteral("Close the preview"));

    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // With no focus on the scroll area, Page Up, Page Down, Home and End reach keyPressEvent
    // instead of scrolling the page.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_bar);
    layout->addWidget(m_scroll, 1);

    connectCommand(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    connectCommand(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connectCommand(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connectCommand(m_last, &QPushButton::clicked, this, &ReportPreview::showLastPage);
    connectCommand(m_zoom, &QComboBox::currentTextChanged, this, [this] { applyZoom(); });
    connectCommand(close, &QPushButton::clicked, this, &QDialog::reject);

    // Without a screen a 900 by 1000 room is assumed; either way the size is capped at 900 by
    // 1000, so a 1920 by 1040 screen gives room 1728 by 936 and a 900 by 936 dialog.
    const QSize room = screen() ? screen()->availableGeometry().size() * 0.9 : QSize(900, 1000);
    resize(qMin(900, room.width()), qMin(1000, room.height()));
    showPage(0);
}

void ReportPreview::addOutputButtons()
{
    QPushButton* print =
        addButton(QStringLiteral("&Print"), QStringLiteral("print"), QStringLiteral("Print the report"));
    QPushButton* pdf = addButton(QStringLiteral("Save as P&DF"), QStringLiteral("savePdf"),
                                 QStringLiteral("Save the report as a PDF file"));
    connectCommand(print, &QPushButton::clicked, this, [this] {
        m_printer.print(m_document.pagesFromStart());
        updateControls(); // printing may have reached the end: the count is known
    });
    connectCommand(pdf, &QPushButton::clicked, this, [this] {
        m_printer.saveAsPdf(m_document.pagesFromStart());
        updateControls();
    });
}

QPushButton* ReportPreview::addButton(const QString& text, const QString& name, const QString& hint)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    m_bar->addWidget(button);
    return button;
}

// Clamps the index at 0 and asks the document for that page, laying it out first if needed. A null
// answer past page 1 means the end was reached, so the last page is shown instead: in a 3-page
// report, index 5 shows index 2. A document without pages leaves m_page at 0 and gives the view a
// null page.
void ReportPreview::showPage(int index)
{
    const report::Page* page = nullptr;
    {
        WaitCursor wait; // a page far ahead is laid out first
        m_page = qMax(0, index);
        page = m_document.page(m_page);
        if (!page && m_page > 0) { // past the end: the count is now known
            m_page = qMax(0, m_document.knownPageCount() - 1);
            page = m_document.page(m_page);
        }
    }
    m_view->setPage(page, m_document.paperSize());
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
    // A zero timer lets the page paint before more layout runs; the timer does not go through
    // connectCommand, hence the explicit reportFailures.
    if (m_document.knownPageCount() < 0)
        QTimer::singleShot(0, this, [this] { reportFailures([this] { lookAhead(); }); });
}

void ReportPreview::lookAhead()
{
    // Laying out the two pages after the one shown, once the clerk sees it, tells a
    // short report's page count ("Page 1 of 2") without reading a long one to its end.
    const int shown = m_page;
    // A null next page means asking for it made the count known, so only the label and buttons
    // need refreshing.
    if (m_document.knownPageCount() >= 0 || !m_document.page(shown + 1))
        return updateControls();
    // Asked only to lay the page out; with just two pages this ask finds the end and the label
    // reads Page 1 of 2.
    m_document.page(shown + 2);
    updateControls();
}

void ReportPreview::showLastPage()
{
    {
        WaitCursor wait;
        // Counting lays out the remaining pages so that knownPageCount is set below; with no pages
        // the index becomes -1, which showPage clamps to 0.
        m_document.pageCount();
    }
    showPage(m_document.knownPageCount() - 1);
}

void ReportPreview::setZoom(const QString& choice)
{
    m_zoom->setCurrentText(choice);
    applyZoom();
}

QString ReportPreview::pageText() const
{
    const int count = m_document.knownPageCount();
    if (count < 0)
        return QStringLiteral("Page %1 of ?").arg(m_page + 1);
    // An empty document reads Page 0 of 0 rather than Page 1 of 0.
    return QStringLiteral("Page %1 of %2").arg(count > 0 ? m_page + 1 : 0).arg(count);
}

void ReportPreview::applyZoom()
{
    const QSizeF paper = m_document.paperSize();
    const QSize room =
        m_scroll->viewport()->size() - QSize(2 * PreviewPageView::border, 2 * PreviewPageView::border);
    const QString choice = m_zoom->currentText();
    qreal scale;
    // Scale is pixels per point. Fit width with 676 pixels of room on a 595-point-wide sheet gives
    // about 1.14. Whole page takes the smaller of the two ratios. A percentage drops its % sign,
    // so 150% gives 1.5 times logicalDpiX / pointsPerInch.
    if (choice == fitWidth)
        scale = room.width() / paper.width();
    else if (choice == wholePage)
        scale = qMin(room.width() / paper.width(), room.height() / paper.height());
    else // a percentage of the paper's real size on this screen
        scale = choice.chopped(1).toDouble() / 100.0 * logicalDpiX() / report::pointsPerInch;
    // The floor keeps the scale positive when the viewport is smaller than the two borders and the
    // room goes negative.
    m_view->setScale(qMax(scale, 0.05));
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    // Only Alt on its own: Alt+Shift+X falls through to the switch and then to QDialog.
    if (event->key() == Qt::Key_X && event->modifiers() == Qt::AltModifier) {
        reject();
        return;
    }
    switch (event->key()) {
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        break;
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        break;
    case Qt::Key_Home:
        showPage(0);
        break;
    case Qt::Key_End:
        showLastPage();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        applyZoom();
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::updateControls()
{
    m_pageLabel->setText(pageText());
    const bool notFirst = m_page > 0;
    const int count = m_document.knownPageCount();
    // An unknown count keeps Next and Last enabled, since another page may follow.
    const bool notLast = count < 0 || m_page + 1 < count;
    m_first->setEnabled(notFirst);
    m_previous->setEnabled(notFirst);
    m_next->setEnabled(notLast);
    m_last->setEnabled(notLast);
}

void previewDocument(const report::Document& document, Prompter& prompter, QWidget* parent,
                     ReportPreview::Offer offer)
{
    // An empty document opens no dialog.
    if (document.pageCount() == 0)
        return;
    ReportPreview preview(document, prompter, parent, offer);
    preview.exec();
}

void previewReport(const report::Report& report, Prompter& prompter, QWidget* parent)
{
    ReportPreview preview(report, Clock::currentDateTime(), prompter, parent);
    // The constructor has already shown page 1, so a report without pages returns here and no
    // dialog appears.
    if (!preview.hasPages())
        return;
    preview.exec();
}

bool printReport(const report::Report& report, Prompter& prompter, QWidget* parent, int copies)
{
    report::PageStream pages(report, Clock::currentDateTime());
    return ReportPrinter(prompter, parent).print(pages, copies);
}

} // namespace dv
