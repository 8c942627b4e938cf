#pragma once

#include "report/screens/report_printer.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace dv {

struct AppContext;
class DataModule;
class TableCursor;
class ViewGrid;

// Titles: the title files from the host still to be printed and those printed.
// Print runs a file's print run (first form, printing, last form, Sequence &
// Voids); View previews a file; Report previews the Title Form Control Sheet of a
// printed file. The list that last had the focus is the one the commands act on.
// Opened modal through openTitlesScreen(), which opens the tables for it.
class TitlesScreen : public QDialog
{
    Q_OBJECT

public:
    explicit TitlesScreen(AppContext& ctx, QWidget* parent = nullptr);

    static constexpr int helpTopic = 1255;

    ViewGrid* toPrintGrid() const { return m_toPrint; }
    ViewGrid* printedGrid() const { return m_printed; }
    // Where the print run's pages go (tests replace the printer check and the PDF path).
    ReportPrinter& printer() { return m_printer; }
    bool printedListActive() const { return m_printedActive; }
    void setPrintedListActive(bool active) { m_printedActive = active; }

    // The buttons' commands.
    void print();
    void view();
    void report();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TableCursor& activeList() const;
    void printRun();
    // Whether a printer is there for the title forms; when not, the clerk is told.
    bool printerReady();
    void refreshLists();

    AppContext& m_ctx;
    DataModule& m_dm;
    ReportPrinter m_printer;
    bool m_printedActive = false;
    ViewGrid* m_toPrint = nullptr;
    ViewGrid* m_printed = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

// Opens the title-print table (creating it when missing) and the title tables and
// shows Titles; when they cannot be opened: "Error opening title tracking database".
void openTitlesScreen(AppContext& ctx, QWidget* parent);

} // namespace dv
