#pragma once

#include <QDialog>

class QCalendarWidget;
class QPushButton;

namespace dv {

struct AppContext;

// Returned Inventory Report: the missing, damaged and returned dealer items
// between two dates, shown in the preview or printed.
class ReturnedInventoryReportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ReturnedInventoryReportDialog(AppContext& ctx, QWidget* parent = nullptr);

    QCalendarWidget* startingDate() const { return m_from; }
    QCalendarWidget* endingDate() const { return m_to; }
    void display();
    void print();

private:
    void runReport(bool preview);

    AppContext& m_ctx;
    QCalendarWidget* m_from = nullptr;
    QCalendarWidget* m_to = nullptr;
    QPushButton* m_display = nullptr;
    QPushButton* m_print = nullptr;
};

} // namespace dv
