/*
 * The Find Serial dialog and the function that opens it. find() reads the serial box, runs
 * findSerial through the error handler and hands the result to the SerialMatchModel behind the
 * grid; it then selects the box's text so the next scan replaces it. showHistory() and showMatch()
 * both act on the grid's current row through currentMatch(): the first opens a history in place,
 * the second copies the match into m_chosen and accepts. After the dialog is gone,
 * openSerialFinder opens the window that lists the chosen match and positions it there, telling
 * the clerk when the match is not listed.
 */
#include "inventory/screens/serial_finder_dialog.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/help_library.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "inventory/screens/item_history_dialog.h"
#include "inventory/screens/title_history_dialog.h"
#include "inventory/screens/title_inventory_dialog.h"
#include "inventory/serial_match_model.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/main_window.h"
#include "shell/screen_conventions.h"
#include "shell/wait_cursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

namespace {

// Serials are at most ten characters; a scanner may send a few more that are cut.
constexpr int kSerialWidth = 10;

// Text for a match that the window meant to list it cannot be positioned on; used both on the
// status line and in a message box.
QString notListedText(const QString& serial)
{
    return serial + QStringLiteral(" is not listed there (its template or group is hidden)");
}

} // namespace

SerialFinderDialog::SerialFinderDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Find Serial"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The box is made two wider than the serial limit, while the entry rule on the next line holds
    // the text itself to kSerialWidth.
    m_serial = makeTextField(
        QStringLiteral("Type or scan a serial, or its first characters, and press Enter"), kSerialWidth + 2);
    entry::upperCase(m_serial, kSerialWidth);
    m_find = makeButton(QStringLiteral("&Find"),
                        QStringLiteral("Find the items and title forms with this serial"));
    auto* serialRow = new QHBoxLayout;
    serialRow->addWidget(makeFieldLabel(QStringLiteral("&Serial"), m_serial));
    serialRow->addWidget(m_serial);
    serialRow->addWidget(m_find);
    serialRow->addStretch();

    m_matches = new SerialMatchModel(this);
    m_grid = new QTableView;
    m_grid->setModel(m_matches);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setStatusTip(QStringLiteral("Enter or double-click: history of the item or title form"));
    auto* fields = new QVBoxLayout;
    fields->addLayout(serialRow);
    fields->addWidget(m_grid, 1);

    m_history =
        makeButton(QStringLiteral("Hist&ory"), QStringLiteral("Show the history of the chosen match"));
    m_show = makeButton(QStringLiteral("S&how"),
                        QStringLiteral("Open the vault, dealer or title inventory on the chosen match"));
    auto* help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    auto* exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
    layOutDialog(this, fields, {m_history, m_show, help, exit}, m_status);

    // The conventions get no help topic and no help button here; the help page is attached by its
    // URL right after.
    m_conventions = ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog,
                                             {.exit = exit}, m_status, 0, nullptr);
    m_conventions->setHelpPage(HelpLibrary::urlForPage(helpPage()), help);
    // Enter in the serial box finds (a scanner ends the serial with it); Enter in the grid shows the history.
    m_conventions->setEnterMovesFocus(false);
    // The filter catches Down in the serial box and sends the focus to the matches.
    m_serial->installEventFilter(this);
    setTabOrder(m_serial, m_grid);
    // Because Enter no longer moves the focus, returnPressed reaches find, so a scanner's closing
    // Enter starts the search.
    connectCommand(m_serial, &QLineEdit::returnPressed, this, &SerialFinderDialog::find);
    connectCommand(m_find, &QPushButton::clicked, this, &SerialFinderDialog::find);
    connectCommand(m_grid, &QAbstractItemView::activated, this, &SerialFinderDialog::showHistory);
    connectCommand(m_history, &QPushButton::clicked, this, &SerialFinderDialog::showHistory);
    connectCommand(m_show, &QPushButton::clicked, this, &SerialFinderDialog::showMatch);
    updateButtons();
    resize(980, 440);
}

void SerialFinderDialog::find()
{
    const QString typed = m_serial->text();
    // A box with no usable search text does nothing: the grid and the status line keep the
    // previous finding.
    if (serialSearchText(typed).isEmpty())
        return;
    WaitCursor wait;
    SerialFinding finding;
    m_ctx.errors->run(
        [&] { finding = findSerial(m_ctx.dataModule->connection(), typed, kSerialFinderPage); });
    // The status text is taken before the finding is moved into the model, since the move leaves
    // finding emptied.
    const QString text =
        finding.matches.isEmpty() ? serialNotFoundText(finding.text) : findingCountText(finding);
    m_matches->setFinding(std::move(finding));
    m_grid->resizeColumnsToContents();
    // The first match is selected so that Enter, History and Show act on it without a click.
    if (m_matches->rowCount() > 0)
        m_grid->selectRow(0);
    m_conventions->setStatusText(text);
    updateButtons();
    // The next scan replaces the serial.
    m_serial->setFocus();
    m_serial->selectAll();
}

bool SerialFinderDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Down only takes the focus to the grid when it has rows; otherwise the key goes on to the
    // line edit as usual.
    if (watched == m_serial && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && m_matches->rowCount() > 0) {
        m_grid->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

const SerialMatch* SerialFinderDialog::currentMatch() const
{
    const int row = m_grid->currentIndex().row();
    // An empty grid or no current index gives row -1, so the range check returns null instead of
    // reading the model.
    return row < 0 || row >= m_matches->rowCount() ? nullptr : &m_matches->matchAt(row);
}

void SerialFinderDialog::showHistory()
{
    const SerialMatch* match = currentMatch();
    if (!match)
        return;
    DataModule& dm = *m_ctx.dataModule;
    // A title form is located with the title tables open, and its history shows only when the form
    // was found there.
    if (match->isTitleForm()) {
        withTitleTables(m_ctx, [&] {
            if (locateTitleForm(dm, *match))
                showCurrentTitleHistory(m_ctx, this);
        });
        return;
    }
    // For an item, the vault list must be positioned on it first; when it cannot be, the status
    // line says so and no history opens.
    if (locateInVault(dm, *match))
        showCurrentItemHistory(m_ctx, match->description, this);
    else
        m_conventions->setStatusText(notListedText(match->serial));
}

void SerialFinderDialog::showMatch()
{
    const SerialMatch* match = currentMatch();
    if (!match)
        return;
    // The match is copied before accept(), because openSerialFinder reads it after exec() returns.
    m_chosen = *match;
    accept();
}

void SerialFinderDialog::updateButtons()
{
    const bool any = m_matches->rowCount() > 0;
    m_history->setEnabled(any);
    m_show->setEnabled(any);
}

void openSerialFinder(AppContext& ctx, MainWindow& main)
{
    SerialMatch chosen;
    {
        // The inner block destroys the finder before any window opens; chosen is a copy, so it
        // outlives the dialog.
        SerialFinderDialog finder(ctx, &main);
        if (finder.exec() != QDialog::Accepted)
            return;
        chosen = finder.chosenMatch();
    }
    DataModule& dm = *ctx.dataModule;
    // Shared by all three branches: a failed locate shows a message box rather than a status line,
    // since the finder is already closed.
    const auto located = [&](bool found) {
        if (!found)
            ctx.prompter->information(notListedText(chosen.serial));
    };
    if (chosen.isTitleForm()) {
        // Title Inventory is given the locate as a callback, so it positions itself once it is
        // open.
        openTitleInventory(ctx, &main, [&] { located(locateTitleForm(dm, chosen)); });
        return;
    }
    // The window opens first: opening it sets the filters of its lists.
    const bool atDealer = chosen.atDealer();
    // Opening the list may fail; then nothing is located.
    if (!main.openChildWindow(atDealer ? MainWindow::DealerInventoryList : MainWindow::VaultList))
        return;
    located(atDealer ? locateAtDealer(dm, chosen) : locateInVault(dm, chosen));
}

} // namespace dv
