#pragma once

#include "report/report.h"

#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace dv {

class ErrorHandler;
class ReportPrinter;

// The frame the history dialogs share: the history grid, the status box under it,
// the "&Print", "&Help" and Exit buttons and the status line.
struct HistoryDialogParts
{
    QPushButton* print = nullptr;
    QPushButton* help = nullptr;
    QPushButton* exit = nullptr;
    QLabel* status = nullptr;
};

// Makes the buttons and the status line and lays the dialog out with `grid` and `statusBox`.
HistoryDialogParts layOutHistoryDialog(QDialog* dialog, QWidget* grid, QWidget* statusBox);

// Print: lays out the report that `build` makes, stamped now, and prints it at once;
// the Print button is disabled meanwhile, failures go to the error handler.
void printHistoryReport(const HistoryDialogParts& parts, ErrorHandler& errors, ReportPrinter& printer,
                        const std::function<report::Report()>& build);

} // namespace dv
