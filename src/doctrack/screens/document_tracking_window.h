#pragma once

#include "doctrack/tracking_marks.h"
#include "doctrack/tracking_record.h"
#include "shell/document_window.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace dv {

struct AppContext;
class DataModule;
class ScreenConventions;
class TrackingDetailsPage;
class ViewGrid;

namespace report {
struct Report;
}

// Document Tracking: the dealers' records of incomplete transactions. The
// "D&ocuments" page lists the dealers and the current dealer's records; the
// "D&etails" page shows one record with its defects. Save, Cancel, New, Delete,
// Print and View (the record's notice to its dealer) act on the record shown; its
// marks (TrackingMarks) decide what is enabled. Switching pages with a pending
// change asks "Save Changes ?"; Enter moves to the next field, also out of a memo.
// A document window of the main window. When its tables cannot be opened it says
// so and offers no editing.
class DocumentTrackingWindow : public DocumentWindow
{
    Q_OBJECT

public:
    explicit DocumentTrackingWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~DocumentTrackingWindow() override;

    static constexpr int helpTopic = 1235;

    const TrackingMarks& marks() const { return m_marks; }
    const TrackingRecordEdit& record() const { return m_record; }
    QTabWidget* pages() const { return m_pages; }
    TrackingDetailsPage* details() const { return m_details; }
    ViewGrid* dealerGrid() const { return m_dealerGrid; }
    ViewGrid* recordGrid() const { return m_recordGrid; }
    QPushButton* button(const QString& caption) const;

    // The toolbar's commands.
    bool save();
    void cancel();
    void newRecord();
    void deleteRecord();
    void printNotice();
    void viewNotice();
    // The notice of the record shown, as Print and View send it.
    report::Report notice() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool openTables();
    void buildControls();
    QWidget* buildDocumentsPage();
    void layOut();
    void connectControls();
    // The record the view moved to, unless an edit is pending.
    void followView();
    void showRecord();
    void fieldEdited();
    void transactionDateLeft();
    void pageChanged(int index);
    // Sets what is enabled from the marks.
    void refresh();

    AppContext& m_ctx;
    DataModule& m_dm;
    TrackingMarks m_marks;
    TrackingRecordEdit m_record;
    bool m_openedDealerLookup = false;
    bool m_placed = false;
    bool m_turningBack = false;
    int m_page = 0;
    ScreenConventions* m_conventions = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_help = nullptr;
    QToolButton* m_exit = nullptr;
    QTabWidget* m_pages = nullptr;
    ViewGrid* m_dealerGrid = nullptr;
    ViewGrid* m_recordGrid = nullptr;
    TrackingDetailsPage* m_details = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
