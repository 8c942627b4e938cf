/*
 * A document-tracking screen with a Documents tab, showing a dealer grid above that dealer's
 * tracking records, and a Details tab that edits one record through m_record. m_marks keeps the
 * screen's state (changed, page, navigating, shown) and turns it into the enabled state of the
 * command buttons in refresh, while ScreenConventions supplies save, cancel and the modified flag.
 * While a record has unsaved changes, cursor moves are ignored by followView, and switching tabs
 * asks whether to save. The notice buttons build the notice from the record's current values.
 */
#include "doctrack/screens/document_tracking_window.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "doctrack/dealer_notice.h"
#include "doctrack/screens/tracking_details_page.h"
#include "report/screens/report_preview.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

DocumentTrackingWindow::DocumentTrackingWindow(AppContext& ctx, QWidget* parent)
    : DocumentWindow(parent), m_ctx(ctx), m_dm(*ctx.dataModule), m_record(*ctx.dataModule)
{
    setWindowTitle(QStringLiteral("Document Tracking"));
    // The tables are opened before m_marks learns the outcome; a failure is reported only after
    // the conventions exist to carry the status text.
    const bool opened = openTables();
    m_marks.open(opened);
    buildControls();
    layOut();
    // Adoption needs m_exit, m_status and m_help, so buildControls must run first; connectControls
    // comes after because it connects to m_conventions.
    m_conventions = ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Edit,
                                             {.exit = m_exit}, m_status, helpTopic, m_help);
    m_conventions->setActions([this] { return save(); }, [this] { cancel(); });
    m_conventions->setEnterLeavesMemos(true);
    connectControls();
    if (!opened) {
        m_ctx.prompter->error(TrackingMarks::openingErrorText());
        m_conventions->setStatusText(TrackingMarks::openingErrorText());
    }
    // Shows the record under the cursor once everything is wired.
    followView();
}

DocumentTrackingWindow::~DocumentTrackingWindow()
{
    m_dm.closeDocTrackingTable();
    // The dealer lookup is closed only if this window opened it.
    if (m_openedDealerLookup)
        m_dm.dealerLookup().close();
}

bool DocumentTrackingWindow::openTables()
{
    // The look-up gives the records their dealer's name; another screen may have it open.
    if (!m_dm.dealerLookup().isOpen())
        m_openedDealerLookup = m_dm.dealerLookup().open();
    // Both opens are attempted even if the first fails; the result is true only when both tables
    // are open.
    const bool lookupOpen = m_dm.dealerLookup().isOpen();
    const bool trackingOpen = m_dm.openDocTrackingTable();
    return lookupOpen && trackingOpen;
}

void DocumentTrackingWindow::buildControls()
{
    // Buttons are kept in creation order, which is also their toolbar order in layOut and the
    // search order of button().
    const auto add = [this](const QString& caption, const QString& hint) {
        QPushButton* button = makeButton(caption, hint);
        m_buttons.append(button);
        return button;
    };
    m_save = add(QStringLiteral("&Save"), QStringLiteral("Save current changes"));
    m_cancel = add(QStringLiteral("&Cancel"), QStringLiteral("Cancel current changes"));
    m_new = add(QStringLiteral("&New"), QStringLiteral("Add a new document to track"));
    m_delete = add(QStringLiteral("&Delete"), QStringLiteral("Delete this tracking record"));
    m_print = add(QStringLiteral("&Print"), QStringLiteral("Print this reminder notice"));
    m_view = add(QStringLiteral("&View"), QStringLiteral("View this reminder notice"));
    m_help = add(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = new QToolButton;
    m_exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_exit->setStatusTip(QStringLiteral("Close this screen"));
    m_exit->setToolTip(m_exit->statusTip());
    m_exit->setAutoRaise(true);

    m_pages = new QTabWidget;
    m_pages->addTab(buildDocumentsPage(), QStringLiteral("D&ocuments"));
    m_details = new TrackingDetailsPage;
    m_pages->addTab(m_details, QStringLiteral("D&etails"));
    m_status = makeStatusLine(QString());
}

QWidget* DocumentTrackingWindow::buildDocumentsPage()
{
    auto* dealers = new ViewModel(m_dm.dealers(), QStringList{field::Name, field::City}, this);
    m_dealerGrid = new ViewGrid(*dealers, {35, 20}, ViewGrid::Follow::AfterPendingEvents);
    m_recordGrid =
        new ViewGrid(m_dm.docTrackingModel(), {10, 10, 15, 15}, ViewGrid::Follow::AfterPendingEvents);

    auto* page = new QWidget;
    auto* lists = new QVBoxLayout(page);
    lists->setContentsMargins(8, 8, 8, 8);
    lists->setSpacing(4);
    lists->addWidget(makeFieldLabel(QStringLiteral("Dealership"), m_dealerGrid));
    lists->addWidget(m_dealerGrid, 2);
    lists->addSpacing(6);
    lists->addWidget(makeFieldLabel(QStringLiteral("Incomplete documentation"), m_recordGrid));
    lists->addWidget(m_recordGrid, 3);
    return page;
}

void DocumentTrackingWindow::layOut()
{
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(8, 6, 8, 0);
    toolbar->setSpacing(4);
    for (QPushButton* button : std::as_const(m_buttons))
        toolbar->addWidget(button);
    toolbar->addWidget(m_exit);
    toolbar->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(toolbar);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);
    resize(sizeHint());
}

void DocumentTrackingWindow::connectControls()
{
    connectCommand(m_save, &QPushButton::clicked, m_conventions, &ScreenConventions::save);
    connectCommand(m_cancel, &QPushButton::clicked, m_conventions, &ScreenConventions::cancel);
    connectCommand(m_new, &QPushButton::clicked, this, &DocumentTrackingWindow::newRecord);
    connectCommand(m_delete, &QPushButton::clicked, this, &DocumentTrackingWindow::deleteRecord);
    connectCommand(m_print, &QPushButton::clicked, this, &DocumentTrackingWindow::printNotice);
    connectCommand(m_view, &QPushButton::clicked, this, &DocumentTrackingWindow::viewNotice);
    // When the modified flag clears, after a save or cancel, the view is followed again so the
    // form matches the cursor; refresh always runs to update the buttons.
    connectCommand(m_conventions, &ScreenConventions::modifiedChanged, this, [this](bool modified) {
        m_marks.setChanged(modified);
        if (!modified)
            followView();
        refresh();
    });
    connectCommand(&m_dm.docTracking(), &TableCursor::currentChanged, this,
                   &DocumentTrackingWindow::followView);
    connectCommand(&m_dm.dealers(), &TableCursor::currentChanged, this, &DocumentTrackingWindow::refresh);
    connectCommand(m_recordGrid, &QAbstractItemView::doubleClicked, this,
                   [this] { m_pages->setCurrentWidget(m_details); });
    connectCommand(m_pages, &QTabWidget::currentChanged, this, &DocumentTrackingWindow::pageChanged);
    connectCommand(m_details, &TrackingDetailsPage::edited, this, &DocumentTrackingWindow::fieldEdited);
    connectCommand(m_details, &TrackingDetailsPage::transactionDateLeft, this,
                   &DocumentTrackingWindow::transactionDateLeft);
    connectCommand(m_details, &TrackingDetailsPage::navigating, this,
                   [this](bool on) { m_marks.setNavigating(on); });
    connectCommand(m_details, &TrackingDetailsPage::priorClicked, this,
                   [this] { m_dm.docTracking().prior(); });
    connectCommand(m_details, &TrackingDetailsPage::nextClicked, this, [this] { m_dm.docTracking().next(); });
}

QPushButton* DocumentTrackingWindow::button(const QString& caption) const
{
    // Compares the full caption including its '&' mnemonic, e.g. "&Save"; an unknown caption gives
    // nullptr.
    for (QPushButton* b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void DocumentTrackingWindow::showEvent(QShowEvent* event)
{
    DocumentWindow::showEvent(event);
    m_marks.setShown();
    // The window opens at the top left corner of the main window's work area.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !m_placed) {
        m_placed = true;
        frame->move(0, 0);
    }
}

void DocumentTrackingWindow::followView()
{
    // Unsaved edits are never replaced by the record under the cursor.
    if (m_marks.changed())
        return;
    m_record.followView();
    showRecord();
}

void DocumentTrackingWindow::showRecord()
{
    const QVariantMap values = m_record.values();
    m_details->showRecord(values,
                          m_record.hasRecord() ? values.value(field::DealerName).toString() : QString());
    refresh();
}

void DocumentTrackingWindow::fieldEdited()
{
    m_marks.fieldEdited();
    m_conventions->setModified(m_marks.changed());
    refresh();
}

void DocumentTrackingWindow::transactionDateLeft()
{
    if (!m_record.hasRecord())
        return;
    const RecordForm& form = m_details->form();
    const QVariant due = form.value(field::DueDate);
    // The due date is written back and marked as an edit only when it changes, so leaving the date
    // without changing the result keeps the record unmodified.
    const QVariant set = dueDateAfter(form.value(field::TransactionDate), due);
    if (set.toDate() == due.toDate())
        return;
    m_details->dueDate()->setDate(set.toDate());
    fieldEdited();
}

void DocumentTrackingWindow::pageChanged(int index)
{
    // setCurrentIndex below emits currentChanged again; this flag turns that nested call into a
    // no-op.
    if (m_turningBack)
        return;
    const int from = m_page;
    m_page = index;
    // m_marks learns the new page before the question, so its state matches the tab now shown.
    m_marks.setPage(m_pages->widget(index) == m_details ? TrackingMarks::Page::Details
                                                        : TrackingMarks::Page::Documents);
    if (!m_marks.changed())
        return;
    // A successful save keeps the new page; answering no cancels the edits and also keeps it.
    if (m_ctx.prompter->confirmYes(TrackingMarks::pageSwitchQuestion())) {
        if (m_conventions->save())
            return;
        // The record was refused and stays in edit, on its page.
        m_turningBack = true;
        m_pages->setCurrentIndex(from);
        m_turningBack = false;
        m_page = from;
        m_marks.setPage(TrackingMarks::Page::Details);
        return;
    }
    m_conventions->cancel();
}

bool DocumentTrackingWindow::save()
{
    // The table's refusal is reported like any failed command; the record stays in edit.
    return m_ctx.errors->run([this] { m_record.save(m_details->form().values()); });
}

void DocumentTrackingWindow::cancel()
{
    m_record.cancel();
}

void DocumentTrackingWindow::newRecord()
{
    // The command does nothing while refresh has the button disabled, whatever triggered it.
    if (!m_new->isEnabled())
        return;
    m_pages->setCurrentWidget(m_details);
    // The new record belongs to the dealer selected in the grid, and it is marked changed before
    // showRecord so followView cannot replace it.
    m_record.startNew(m_dm.dealers().currentKey());
    m_marks.setChanged(true);
    m_conventions->setModified(true);
    showRecord();
    m_details->transactionId()->setFocus();
}

void DocumentTrackingWindow::deleteRecord()
{
    if (!m_delete->isEnabled())
        return;
    m_ctx.errors->run([this] { deleteTrackingRecord(m_record, *m_ctx.prompter); });
    // Whether or not the delete went through, the form is reloaded from the cursor.
    followView();
}

report::Report DocumentTrackingWindow::notice() const
{
    // Built from the record's current values, with the dealer looked up by the record's own
    // IvDealerID.
    return noticeReport(dealerNotice(m_dm, m_record.values()));
}

void DocumentTrackingWindow::printNotice()
{
    if (m_print->isEnabled())
        printReport(notice(), *m_ctx.prompter, this);
}

void DocumentTrackingWindow::viewNotice()
{
    if (m_view->isEnabled())
        previewReport(notice(), *m_ctx.prompter, this);
}

void DocumentTrackingWindow::refresh()
{
    // m_marks derives every button state from three facts: whether the record is stored, whether
    // it is new, and whether a dealer is selected.
    const TrackingMarks::Enabled e =
        m_marks.enabled({m_record.isStored(), m_record.isNew(), m_dm.dealers().hasCurrent()});
    m_save->setEnabled(e.save);
    m_cancel->setEnabled(e.cancel);
    m_new->setEnabled(e.newRecord);
    m_delete->setEnabled(e.remove);
    m_print->setEnabled(e.print);
    m_view->setEnabled(e.view);
    m_details->setNavigatorEnabled(e.navigator);
    m_details->setFieldsEnabled(e.fields);
}

} // namespace dv
