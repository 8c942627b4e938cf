/*
 * Builds the shared frame of the history dialogs and runs their Print command. layOutHistoryDialog
 * creates the buttons and the status line and places the caller's grid above its status box. The
 * parts it returns are the ones printHistoryReport later disables and re-enables around a print.
 */
#include "inventory/screens/history_dialog_parts.h"

#include "core/clock.h"
#include "core/error_handler.h"
#include "report/report_layout.h"
#include "report/screens/report_printer.h"
#include "shell/dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

HistoryDialogParts layOutHistoryDialog(QDialog* dialog, QWidget* grid, QWidget* statusBox)
{
    HistoryDialogParts parts;
    parts.print = makeButton(QStringLiteral("&Print"), QStringLiteral("Print a history report"));
    parts.help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    parts.exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    parts.status = makeStatusLine(QString());

    auto* fields = new QVBoxLayout;
    // Stretch factor 1 gives the grid all spare height, so the status box row keeps its natural
    // size.
    fields->addWidget(grid, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(statusBox);
    foot->addStretch();
    fields->addLayout(foot);
    layOutDialog(dialog, fields, {parts.print, parts.help, parts.exit}, parts.status);
    return parts;
}

void printHistoryReport(const HistoryDialogParts& parts, ErrorHandler& errors, ReportPrinter& printer,
                        const std::function<report::Report()>& build)
{
    parts.print->setEnabled(false);
    // The report is built only when Print is pressed, inside errors.run, so a failure while
    // building it and a failure while printing it go to the same handler.
    errors.run([&] { printer.print(report::layoutReport(build(), Clock::currentDateTime())); });
    parts.print->setEnabled(true);
}

} // namespace dv
