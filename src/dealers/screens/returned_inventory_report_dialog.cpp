/*
 * Builds a screen with two calendars set to today and Display and Print buttons that build the
 * returned-inventory report over the chosen dates and preview or print it. Both buttons go through
 * runReport, which differs only in the last step.
 */
#include "dealers/screens/returned_inventory_report_dialog.h"

#include "core/app_context.h"
#include "core/clock.h"
#include "core/error_handler.h"
#include "database/data_module.h"
#include "dealers/returned_inventory_report.h"
#include "report/screens/report_preview.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace dv {

ReturnedInventoryReportDialog::ReturnedInventoryReportDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Returned Inventory Report"));
    // Both calendars start on the same date from the application's Clock.
    const QDate today = Clock::currentDateTime().date();
    m_from = new QCalendarWidget;
    m_to = new QCalendarWidget;
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Starting Date:")), 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("Ending Date:")), 0, 1);
    for (QCalendarWidget* calendar : {m_from, m_to}) {
        calendar->setSelectedDate(today);
        // The starting date goes in column 0 under its label, the ending date in column 1.
        fields->addWidget(calendar, 1, calendar == m_from ? 0 : 1);
    }
    m_display = makeButton(QStringLiteral("&Display"), QString());
    m_print = makeButton(QStringLiteral("&Print"), QString());
    QPushButton* exit = makeButton(QStringLiteral("Exit"), QStringLiteral("Close this screen"));
    connectCommand(m_display, &QPushButton::clicked, this, &ReturnedInventoryReportDialog::display);
    connectCommand(m_print, &QPushButton::clicked, this, &ReturnedInventoryReportDialog::print);
    QLabel* status = makeStatusLine(QString());
    layOutDialog(this, fields, {m_display, m_print, exit}, status);
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = exit}, status, 0,
                             nullptr);
}

void ReturnedInventoryReportDialog::display()
{
    runReport(true);
}

void ReturnedInventoryReportDialog::print()
{
    runReport(false);
}

void ReturnedInventoryReportDialog::runReport(bool preview)
{
    // Both buttons are off while the report is built and shown, so neither can be pressed again
    // before it finishes.
    m_display->setEnabled(false);
    m_print->setEnabled(false);
    // The work runs inside the error handler's run, and the buttons are turned back on only after
    // that call returns.
    m_ctx.errors->run([&] {
        const report::Report r = returnedInventoryReport(m_ctx.dataModule->connection(),
                                                         m_from->selectedDate(), m_to->selectedDate());
        if (preview)
            previewReport(r, *m_ctx.prompter, this);
        else
            printReport(r, *m_ctx.prompter, this);
    });
    m_display->setEnabled(true);
    m_print->setEnabled(true);
}

} // namespace dv
