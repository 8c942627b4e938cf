/*
 * Lists the host title files still to print and those already printed, each through its own table
 * cursor. An event filter records which of the two grids last took the focus in m_printedActive;
 * that flag picks the cursor View reads, blocks Print on the printed list and is required by
 * Report. Print wraps printRun, which goes step by step: find the file, check the printer, choose
 * the first form, confirm, render, check the printer again, print, choose the last form, then
 * Sequence & Voids; both lists are read again afterwards. openTitlesScreen opens the print tables
 * and the title tables for the screen and closes them in reverse order after it.
 */
#include "inventory/screens/titles_screen.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/clock.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "inventory/screens/sequence_and_voids_dialog.h"
#include "inventory/screens/title_form_dialog.h"
#include "inventory/title_control_sheet.h"
#include "inventory/title_print_run.h"
#include "report/screens/report_preview.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace dv {

TitlesScreen::TitlesScreen(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_dm(*ctx.dataModule), m_printer(*ctx.prompter, this)
{
    setWindowTitle(QStringLiteral("Titles"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    m_toPrint = new ViewGrid(m_dm.titlesToPrintModel(), {32, 12});
    m_toPrint->setStatusTip(QStringLiteral("Titles that need to be printed"));
    // This model shows only the host file name column and is owned by the screen.
    auto* printedModel = new ViewModel(m_dm.printedTitles(), QStringList{field::HostFileName}, this);
    m_printed = new ViewGrid(*printedModel, {32});
    m_printed->setStatusTip(QStringLiteral("Titles that have been printed"));
    // The filter watches the two grids for focus so the commands know which list the clerk is on.
    for (ViewGrid* grid : {m_toPrint, m_printed})
        grid->installEventFilter(this);

    QPushButton* printButton =
        makeButton(QStringLiteral("&Print"), QStringLiteral("Print titles for file selected below"));
    QPushButton* viewButton =
        makeButton(QStringLiteral("&View"), QStringLiteral("View screen sample of printed title file"));
    QPushButton* reportButton =
        makeButton(QStringLiteral("&Report"), QStringLiteral("View/Print Title Form Control Sheet"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
    connectCommand(printButton, &QPushButton::clicked, this, &TitlesScreen::print);
    connectCommand(viewButton, &QPushButton::clicked, this, &TitlesScreen::view);
    connectCommand(reportButton, &QPushButton::clicked, this, &TitlesScreen::report);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Titles to print")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Printed")), 0, 1);
    lists->addWidget(m_toPrint, 1, 0);
    lists->addWidget(m_printed, 1, 1);
    layOutDialog(this, lists, {printButton, viewButton, reportButton, m_help, m_exit}, m_status);
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_exit}, m_status,
                             helpTopic, m_help);
    resize(sizeHint().width(), 380);
    // Starting on the to-print grid matches m_printedActive starting false.
    m_toPrint->setFocus();
}

bool TitlesScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only a grid taking the focus changes the flag; moving to a button keeps the list last used.
    if (event->type() == QEvent::FocusIn && (watched == m_toPrint || watched == m_printed))
        m_printedActive = watched == m_printed;
    return QDialog::eventFilter(watched, event);
}

TableCursor& TitlesScreen::activeList() const
{
    return m_printedActive ? m_dm.printedTitles() : m_dm.titlesToPrint();
}

void TitlesScreen::view()
{
    m_ctx.errors->run([this] {
        const std::optional<PrintedTitleFile> found =
            findTitleFile(activeList(), m_ctx.environment->reportsFolder(), *m_ctx.prompter);
        if (!found)
            return;
        // Titles are only ever previewed here, never printed, whichever list is active.
        PrintedTitleFile file = *found;
        // Titles go on paper only through a print run, which accounts for every form.
        previewDocument(renderTitleRun(file), *m_ctx.prompter, this, ReportPreview::Offer::ViewOnly);
    });
}

void TitlesScreen::print()
{
    // The printed list is never printed again from this screen.
    if (m_printedActive) {
        m_ctx.prompter->information(reprintDisabledText());
        return;
    }
    m_ctx.errors->run([this] { printRun(); });
    // The lists are read again even when the run was cancelled or failed, so they always show the
    // tables as they stand.
    refreshLists();
}

void TitlesScreen::printRun()
{
    // printRun always takes the file from the to-print cursor; print() has already refused the
    // printed list.
    std::optional<PrintedTitleFile> file =
        findTitleFile(m_dm.titlesToPrint(), m_ctx.environment->reportsFolder(), *m_ctx.prompter);
    // The printer is checked before the clerk is asked for any form.
    if (!file || !printerReady())
        return;
    const QList<TitleForm> forms = availableTitleForms(m_dm.connection());
    int first = -1;
    {
        TitleFormDialog dialog(m_ctx, TitleFormDialog::Kind::First, forms, -1, this);
        // Cancelling the first-form dialog stops the run before anything is printed.
        if (dialog.exec() != QDialog::Accepted)
            return;
        first = dialog.chosenIndex();
    }
    // chosenIndex() of -1 means no form was picked, and the run stops.
    if (first < 0 || !m_ctx.prompter->confirmOk(beginPrintingText()))
        return;
    const report::Document pages = renderTitleRun(*file);
    // Rendering comes between the two checks, so the printer is checked again right before the
    // pages are sent.
    if (!printerReady())
        return;
    // A successful print counts every rendered page as one form; a failed print gives 0, and the
    // run ends with no last form and no Sequence & Voids.
    const int printedCount = m_printer.print(pages) ? pages.pageCount() : 0;
    if (printedCount == 0)
        return;
    int last = first;
    {
        TitleFormDialog dialog(m_ctx, TitleFormDialog::Kind::Last, forms,
                               lastFormIndex(int(forms.size()), first, printedCount), this);
        dialog.exec();
        // The last-form dialog cannot be cancelled; with nothing chosen, -1 is raised to 0, so
        // last falls back to the first form in the list.
        last = std::max(dialog.chosenIndex(), 0);
    }
    // Both indexes are at least 0 here, so the serial range of the first and last forms is read
    // from forms directly.
    SequenceAndVoidsDialog sequence(m_ctx, forms, printedCount, {forms[first].serial, forms[last].serial},
                                    *file, this);
    sequence.exec();
}

bool TitlesScreen::printerReady()
{
    // A title run is printed on the forms in the printer: a PDF in its place would
    // count forms as printed that never were.
    if (m_printer.hasPrinter())
        return true;
    m_ctx.prompter->error(noTitlePrinterText());
    return false;
}

void TitlesScreen::report()
{
    // The control sheet belongs to a printed file, so the printed list must be the active one.
    if (!m_printedActive) {
        m_ctx.prompter->information(choosePrintedFileText());
        return;
    }
    TableCursor& printed = m_dm.printedTitles();
    if (!printed.hasCurrent())
        return;
    m_ctx.errors->run([&] {
        // The file date of the current printed row picks the rows of the control sheet.
        const QDate fileDate = printed.value(field::TitleFileDate).toDate();
        previewReport(titleControlSheet(fileDate, controlSheetRows(m_dm.connection(), fileDate)),
                      *m_ctx.prompter, this);
    });
}

void TitlesScreen::refreshLists()
{
    m_dm.titlesToPrint().reread();
    m_dm.printedTitles().reread();
}

void openTitlesScreen(AppContext& ctx, QWidget* parent)
{
    DataModule& dm = *ctx.dataModule;
    bool opened = false;
    // With &&, the title tables are not opened when the print tables fail; both groups are closed
    // on failure anyway.
    ctx.errors->run([&] { opened = dm.openTitlePrintTables() && dm.openTitleTables(); });
    if (!opened) {
        dm.closeTitlePrintTables();
        dm.closeTitleTables();
        ctx.prompter->error(QStringLiteral("Error opening title tracking database"));
        return;
    }
    {
        TitlesScreen screen(ctx, parent);
        screen.exec();
    }
    // Tables are closed in the reverse order of opening.
    dm.closeTitleTables();
    dm.closeTitlePrintTables();
}

} // namespace dv
