/*
 * Builds the Dealer Inventory Reporting dialog and turns its controls into a
 * DealerReportSelection. The constructor reads the dealer rows once, builds the dealer, series,
 * employee and status boxes, and wires the buttons. The search box and the dealer grid steer each
 * other; the m_searching flag keeps the grid from rewriting what was typed. The employee list is
 * refilled from the chosen dealers whenever the dealer choice or the report type changes. Display,
 * Print and Export each call selection() at the moment they run and do their work through the
 * error handler.
 */
#include "dealers/screens/dealer_inventory_reporting_dialog.h"

#include "core/app_context.h"
#include "core/clock.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "database/field_names.h"
#include "dealers/dealer_csv_export.h"
#include "dealers/dealer_inventory_reports.h"
#include "report/screens/report_preview.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/screen_conventions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dv {

namespace {

// A box of radio buttons, the first checked, with more widgets under them.
QGroupBox* radioBox(const QString& caption, const QList<QRadioButton*>& buttons,
                    const QList<QWidget*>& under = {})
{
    // Expects at least one button, since the first one is checked. The callers put Summary or an
    // All button first, so those are the defaults.
    auto* box = new QGroupBox(caption);
    auto* layout = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    for (QRadioButton* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
    for (QWidget* w : under)
        layout->addWidget(w);
    buttons.first()->setChecked(true);
    return box;
}

// Gives the texts in the order selectedItems returns them; an empty selection yields an empty
// list.
QStringList chosenTexts(const QListWidget* list)
{
    QStringList out;
    for (const QListWidgetItem* item : list->selectedItems())
        out.append(item->text());
    return out;
}

// Pairs a status letter with its checkbox caption. Each letter must be distinct, because the
// letter keys m_statuses and the map's size at insertion picks the grid cell.
const QList<std::pair<QChar, const char*>> kStatusBoxes{
    {u'U', "Unassigned"}, {u'S', "Onhand"},  {u'A', "Available"}, {u'T', "Transmitted"},
    {u'M', "Missing"},    {u'D', "Damaged"}, {u'R', "Returned"},  {u'G', "Shipped"}};

} // namespace

DealerInventoryReportingDialog::DealerInventoryReportingDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_dealerRows(reportDealers(ctx.dataModule->connection()))
{
    setWindowTitle(QStringLiteral("Dealer Inventory Reporting"));
    m_summary = new QRadioButton(QStringLiteral("Summary"));
    m_detail = new QRadioButton(QStringLiteral("Detail"));
    const QDate today = Clock::currentDateTime().date();
    m_from = makeDateField(QString());
    m_to = makeDateField(QString());
    // Both dates start at today, so the default period is one day.
    m_from->setDate(today);
    m_to->setDate(today);
    m_active = new QRadioButton(QStringLiteral("Active"));
    m_inactive = new QRadioButton(QStringLiteral("Inactive"));

    auto* period = new QGroupBox(QStringLiteral(" Time Period "));
    auto* periodRow = new QHBoxLayout(period);
    periodRow->addWidget(makeFieldLabel(QStringLiteral("From"), m_from));
    periodRow->addWidget(m_from);
    periodRow->addWidget(makeFieldLabel(QStringLiteral("To"), m_to));
    periodRow->addWidget(m_to);

    auto* fields = new QGridLayout;
    fields->addWidget(radioBox(QStringLiteral(" Type of report "), {m_summary, m_detail}), 0, 0);
    fields->addWidget(makeDealerBox(), 1, 0, 3, 1);
    fields->addWidget(makeSeriesBox(), 0, 1, 2, 1);
    fields->addWidget(period, 2, 1);
    fields->addWidget(radioBox(QStringLiteral(" Dealer Status "),
                               {new QRadioButton(QStringLiteral("All")), m_active, m_inactive}),
                      3, 1);
    fields->addWidget(makeEmployeeBox(), 0, 2, 2, 1);
    fields->addWidget(makeStatusBox(), 2, 2, 2, 1);

    QPushButton* display = makeButton(QStringLiteral("&Display"), QString());
    QPushButton* print = makeButton(QStringLiteral("&Print"), QString());
    QPushButton* exportButton = makeButton(QStringLiteral("&Export"), QString());
    QPushButton* help = makeButton(QStringLiteral("&Help"), QString());
    QPushButton* exit = makeButton(QStringLiteral("Exit"), QStringLiteral("Close this screen"));
    connectCommand(display, &QPushButton::clicked, this, &DealerInventoryReportingDialog::display);
    connectCommand(print, &QPushButton::clicked, this, &DealerInventoryReportingDialog::print);
    connectCommand(exportButton, &QPushButton::clicked, this, &DealerInventoryReportingDialog::exportChosen);
    // Switching to Detail shows the status checkboxes and refreshes the employee list. Switching
    // back hides the checkboxes, yet selection() still collects their checks.
    connectCommand(m_detail, &QRadioButton::toggled, this, [this](bool detail) {
        m_statusBox->setVisible(detail);
        refreshEmployees();
    });
    // This must come after makeStatusBox has run above. The dialog opens in Summary, which hides
    // the status box.
    m_statusBox->setVisible(false);
    QLabel* status = makeStatusLine(QString());
    layOutDialog(this, fields, {display, print, exportButton, help, exit}, status);
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = exit}, status,
                             helpTopic, help);
    // Sets the employee box's first state from the dealer choice. With All dealers checked it
    // starts disabled and empty.
    choicesChanged();
}

QWidget* DealerInventoryReportingDialog::makeDealerBox()
{
    m_selectedDealers = new QRadioButton(QStringLiteral("Selected"));
    m_search = new QLineEdit;
    entry::upperCase(m_search, 35);
    // One grid row per entry of m_dealerRows, in the same order. Sorting is never enabled, so a
    // grid row number is also the index that chosenDealers, refreshEmployees and the handler below
    // use in m_dealerRows.
    m_dealerGrid = new QTableWidget(int(m_dealerRows.size()), 3);
    m_dealerGrid->setHorizontalHeaderLabels({field::Name, field::City, field::DealerStatus});
    m_dealerGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dealerGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dealerGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dealerGrid->verticalHeader()->hide();
    m_dealerGrid->setMinimumWidth(360);
    for (int row = 0; row < m_dealerRows.size(); ++row) {
        const DealerChoiceRow& d = m_dealerRows.at(row);
        m_dealerGrid->setItem(row, 0, new QTableWidgetItem(d.name));
        m_dealerGrid->setItem(row, 1, new QTableWidgetItem(d.city));
        m_dealerGrid->setItem(row, 2, new QTableWidgetItem(d.status));
    }
    connectCommand(m_search, &QLineEdit::textEdited, this, &DealerInventoryReportingDialog::searchChanged);
    // Moving through the grid copies the dealer's name into the search box. This is skipped while
    // searchChanged itself moves the grid.
    connectCommand(m_dealerGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && !m_searching)
            m_search->setText(m_dealerRows.at(row).name);
    });
    connectCommand(m_selectedDealers, &QRadioButton::toggled, this,
                   &DealerInventoryReportingDialog::choicesChanged);
    return radioBox(QStringLiteral(" Dealers "), {new QRadioButton(QStringLiteral("All")), m_selectedDealers},
                    {m_search, m_dealerGrid});
}

QWidget* DealerInventoryReportingDialog::makeSeriesBox()
{
    m_selectedSeries = new QRadioButton(QStringLiteral("Selected"));
    m_series = new QListWidget;
    m_series->addItems(reportSeries(m_ctx.dataModule->connection()));
    m_series->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return radioBox(QStringLiteral("Series "), {new QRadioButton(QStringLiteral("All")), m_selectedSeries},
                    {m_series});
}

QWidget* DealerInventoryReportingDialog::makeEmployeeBox()
{
    m_selectedEmployees = new QRadioButton(QStringLiteral("Selected"));
    m_employees = new QListWidget;
    m_employees->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_refresh = makeButton(QStringLiteral("&Refresh Dealer Employees"), QStringLiteral("Enter a New Batch"));
    connectCommand(m_refresh, &QPushButton::clicked, this, &DealerInventoryReportingDialog::refreshEmployees);
    return radioBox(QStringLiteral(" Dealer Employee "),
                    {new QRadioButton(QStringLiteral("All")), m_selectedEmployees}, {m_employees, m_refresh});
}

QWidget* DealerInventoryReportingDialog::makeStatusBox()
{
    m_statusBox = new QGroupBox(QStringLiteral(" Status "));
    auto* layout = new QGridLayout(m_statusBox);
    for (const auto& [letter, caption] : kStatusBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(caption));
        box->setChecked(true);
        // Places two checkboxes per row, using the count so far as the index. Available has index
        // 2, so it goes to row 1, column 0.
        layout->addWidget(box, int(m_statuses.size()) / 2, int(m_statuses.size()) % 2);
        m_statuses.insert(letter, box);
    }
    m_statusBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Adds Select all (F3) and Clear all (F4) to the box's context menu. Each one sets every
    // status checkbox to the same state. With a window shortcut context, the keys need not be
    // pressed inside the box itself.
    for (const bool on : {true, false}) {
        auto* action =
            new QAction(on ? QStringLiteral("Select all") : QStringLiteral("Clear all"), m_statusBox);
        action->setShortcut(QKeySequence(on ? Qt::Key_F3 : Qt::Key_F4));
        action->setShortcutContext(Qt::WindowShortcut);
        connectCommand(action, &QAction::triggered, this, [this, on] {
            for (QCheckBox* box : std::as_const(m_statuses))
                box->setChecked(on);
        });
        m_statusBox->addAction(action);
    }
    return m_statusBox;
}

void DealerInventoryReportingDialog::searchChanged(const QString& text)
{
    // findDealerByPrefix gives a grid row for the typed text, or a negative value. With no match
    // the grid stays where it was.
    const int row = findDealerByPrefix(m_dealerRows, text);
    if (row < 0)
        return;
    // The box keeps what the clerk typed while the grid follows it.
    const QScopedValueRollback searching(m_searching, true);
    // Clearing first leaves only the matched row selected, even after an extended selection.
    m_dealerGrid->clearSelection();
    m_dealerGrid->setCurrentCell(row, 0);
    m_dealerGrid->selectRow(row);
}

void DealerInventoryReportingDialog::choicesChanged()
{
    const bool selected = m_selectedDealers->isChecked();
    // The employee radio buttons are children of the group box that radioBox built, so
    // parentWidget is that box. It is usable only under Selected dealers.
    m_selectedEmployees->parentWidget()->setEnabled(selected);
    if (!selected)
        m_selectedEmployees->parentWidget()->findChildren<QRadioButton*>().first()->setChecked(true);
    refreshEmployees();
}

QList<int> DealerInventoryReportingDialog::chosenDealers() const
{
    QList<int> ids;
    // Maps each selected grid row to its dealer id by row number. The result is empty when no row
    // is selected.
    for (const QModelIndex& index : m_dealerGrid->selectionModel()->selectedRows())
        ids.append(m_dealerRows.at(index.row()).id);
    return ids;
}

void DealerInventoryReportingDialog::refreshEmployees()
{
    QList<int> dealers = chosenDealers();
    // With no selected row, the current row alone supplies the dealer, so the list follows the
    // cursor.
    if (dealers.isEmpty() && m_dealerGrid->currentRow() >= 0)
        dealers.append(m_dealerRows.at(m_dealerGrid->currentRow()).id);
    // The list is cleared first, so it stays empty under All dealers or with no dealer. The query
    // runs inside the error handler's run.
    m_employees->clear();
    if (!m_selectedDealers->isChecked() || dealers.isEmpty())
        return;
    m_ctx.errors->run([&] { m_employees->addItems(dealerClerks(m_ctx.dataModule->connection(), dealers)); });
}

DealerReportSelection DealerInventoryReportingDialog::selection() const
{
    // Reads every control as it stands now. Dealer ids are filled only under Selected dealers,
    // clerks only when Selected employees is also checked, and series only under Selected series.
    DealerReportSelection s;
    s.kind =
        m_detail->isChecked() ? DealerReportSelection::Kind::Detail : DealerReportSelection::Kind::Summary;
    if (m_selectedDealers->isChecked()) {
        s.dealerIds = chosenDealers();
        if (m_selectedEmployees->isChecked())
            s.clerks = chosenTexts(m_employees);
    }
    if (m_selectedSeries->isChecked())
        s.seriesDescriptions = chosenTexts(m_series);
    s.from = m_from->date();
    s.to = m_to->date();
    // When neither Active nor Inactive is checked, the All button is on.
    s.dealerState = m_active->isChecked()     ? DealerReportSelection::DealerState::Active
                    : m_inactive->isChecked() ? DealerReportSelection::DealerState::Inactive
                                              : DealerReportSelection::DealerState::All;
    // Collects the letters of the checked statuses in QMap key order, not table order. With every
    // box checked the string is ADGMRSTU. They are filled in Summary too, while the box is hidden.
    s.itemStatuses.clear();
    for (auto it = m_statuses.cbegin(); it != m_statuses.cend(); ++it)
        if (it.value()->isChecked())
            s.itemStatuses += it.key();
    return s;
}

void DealerInventoryReportingDialog::display()
{
    runReport(true);
}

void DealerInventoryReportingDialog::print()
{
    runReport(false);
}

void DealerInventoryReportingDialog::runReport(bool preview)
{
    // The selection is read when the command runs. Building the report and previewing or printing
    // it all happen inside the error handler's run.
    m_ctx.errors->run([&] {
        const report::Report r = dealerInventoryReport(m_ctx.dataModule->connection(), selection());
        if (preview)
            previewReport(r, *m_ctx.prompter, this);
        else
            printReport(r, *m_ctx.prompter, this);
    });
}

bool DealerInventoryReportingDialog::exportTo(const QString& fileName)
{
    // The wait cursor covers only the export itself. The success message comes after the cursor is
    // restored, and only when run reported success.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_ctx.errors->run(
        [&] { exportDealerInventory(m_ctx.dataModule->connection(), selection(), fileName); });
    QApplication::restoreOverrideCursor();
    if (done)
        m_ctx.prompter->information(QStringLiteral("Report Exported Successfully"));
    return done;
}

void DealerInventoryReportingDialog::exportChosen()
{
    const QString name = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                      QStringLiteral("CSV Files (*.csv);;All Files (*)"));
    // A cancelled save dialog gives an empty name, and then nothing is exported.
    if (!name.isEmpty())
        exportTo(name);
}

} // namespace dv
