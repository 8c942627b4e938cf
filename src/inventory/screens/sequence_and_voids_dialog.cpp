/*
 * Records a title print run: the batches of title numbers printed and the voided numbers, checked
 * against the forms given. A cell is checked against the known serials when it is left or Enter is
 * pressed in it, and a refused cell takes the focus back. A void is also checked against the voids
 * above it. OK checks every cell, then checkPrintRun checks the run, then applyPrintRun writes the
 * plan. Closing the window goes through the same path and stays refused until the run is applied.
 * Escape presses Help instead of closing.
 */
#include "inventory/screens/sequence_and_voids_dialog.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "inventory/serial_mask.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/screen_conventions.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace dv {

namespace {

// Cells take title numbers: upper case, at most a serial's width.
class TitleNumberDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        entry::upperCase(edit, kSerialWidth);
        // No frame, so the editor fits inside the cell.
        edit->setFrame(false);
        return edit;
    }
};

bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

SequenceAndVoidsDialog::SequenceAndVoidsDialog(AppContext& ctx, QList<TitleForm> forms, int printedCount,
                                               const TitleBatch& firstBatch, PrintedTitleFile file,
                                               QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_forms(std::move(forms)), m_printedCount(printedCount),
      m_file(std::move(file))
{
    setWindowTitle(QStringLiteral("Sequence & Voids"));
    removeBorderIcons(this);
    // Every number entered is checked against this set of the given forms' serials.
    for (const TitleForm& form : std::as_const(m_forms))
        m_serials.insert(form.serial);

    m_batches =
        makeGrid(batchRows, {QStringLiteral("First Title Number"), QStringLiteral("Last Title Number")},
                 QStringLiteral("Enter the first and last title number for each batch printed"));
    m_voids = makeGrid(voidRows, {QStringLiteral("Voids")}, QStringLiteral("Enter voided title numbers"));
    // The first batch row comes filled in from the caller.
    m_batches->setItem(0, 0, new QTableWidgetItem(firstBatch.first));
    m_batches->setItem(0, 1, new QTableWidgetItem(firstBatch.last));

    m_ok = makeButton(QStringLiteral("&OK"), QStringLiteral("Mark the forms printed and voided"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_status = makeStatusLine(QString());

    auto* batchColumn = new QVBoxLayout;
    batchColumn->addWidget(new QLabel(QStringLiteral("Batches of Titles Printed")));
    batchColumn->addWidget(m_batches, 1);
    auto* voidColumn = new QVBoxLayout;
    voidColumn->addWidget(new QLabel(QStringLiteral("Voids")));
    voidColumn->addWidget(m_voids, 1);
    auto* grids = new QHBoxLayout;
    grids->addLayout(batchColumn, 2);
    grids->addLayout(voidColumn, 1);
    auto* fields = new QVBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("Titles printed: %1").arg(m_printedCount)));
    fields->addLayout(grids, 1);
    layOutDialog(this, fields, {m_ok, m_help}, m_status);
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {}, m_status, helpTopic,
                             m_help);

    connectCommand(m_ok, &QPushButton::clicked, this, &SequenceAndVoidsDialog::applyEntries);
    // Double-clicking a batch row shows how many titles it covers.
    connectCommand(m_batches, &QTableWidget::cellDoubleClicked, this, &SequenceAndVoidsDialog::showCount);
    for (QTableWidget* grid : {m_batches, m_voids}) {
        connectCommand(grid, &QTableWidget::currentCellChanged, this,
                       [this, grid](int, int, int row, int column) { cellLeft(grid, row, column); });
        // Enter in a cell's editor submits it; the focus then moves on as for Enter on the grid.
        connectCommand(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                       [this, grid](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                           // Only SubmitModelCache, which Enter in the editor produces, moves on.
                           // The move is posted on a zero timer so that the editor has closed and
                           // its value is in the item before moveOn reads it.
                           if (hint == QAbstractItemDelegate::SubmitModelCache)
                               QTimer::singleShot(0, this,
                                                  [this, grid] { reportFailures([&] { moveOn(grid); }); });
                       });
    }
    resize(560, 440);
    m_batches->setFocus();
    // Cell 0,0 is current from the start, so leaving it triggers its check.
    m_batches->setCurrentCell(0, 0);
}

QTableWidget* SequenceAndVoidsDialog::makeGrid(int rows, const QStringList& headings, const QString& hint)
{
    auto* grid = new QTableWidget(rows, int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setItemDelegate(new TitleNumberDelegate(grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing starts an edit; double-click is not a trigger, which leaves double-click on the
    // batches for the count.
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    grid->setStatusTip(hint);
    grid->setToolTip(hint);
    // The dialog sees the grid's keys, so Enter on the grid moves on and Escape presses Help.
    grid->installEventFilter(this);
    return grid;
}

QString SequenceAndVoidsDialog::cellText(const QTableWidget* grid, int row, int column) const
{
    const QTableWidgetItem* item = grid->item(row, column);
    // A missing item reads as empty, and text is trimmed and upper-cased, so " ab1 " compares as
    // "AB1".
    return item ? item->text().trimmed().toUpper() : QString();
}

QList<TitleBatch> SequenceAndVoidsDialog::batches() const
{
    QList<TitleBatch> out;
    for (int row = 0; row < batchRows; ++row)
        out.append({cellText(m_batches, row, 0), cellText(m_batches, row, 1)});
    return out;
}

QStringList SequenceAndVoidsDialog::voids() const
{
    QStringList out;
    for (int row = 0; row < voidRows; ++row)
        out.append(cellText(m_voids, row, 0));
    return out;
}

QString SequenceAndVoidsDialog::cellRefusal(const QTableWidget* grid, int row, int column) const
{
    const QString number = cellText(grid, row, column);
    if (grid == m_batches)
        return entryRefusal(m_serials, number);
    // A void is compared only with the voids in the rows above, so a duplicate is refused in its
    // second place, not its first.
    QStringList earlier;
    for (int r = 0; r < row; ++r)
        earlier.append(cellText(m_voids, r, 0));
    return entryRefusal(m_serials, number, earlier);
}

void SequenceAndVoidsDialog::cellLeft(QTableWidget* grid, int row, int column)
{
    // m_returning skips the check while the focus is being put back, which changes the current
    // cell again; negative coordinates come when the grid had no current cell.
    if (m_returning || row < 0 || column < 0)
        return;
    const QString refusal = cellRefusal(grid, row, column);
    if (refusal.isEmpty())
        return;
    m_ctx.prompter->error(refusal);
    // Back to the refused cell once the move that left it is over.
    QTimer::singleShot(0, this, [this, grid, row, column] {
        m_returning = true;
        grid->setFocus();
        grid->setCurrentCell(row, column);
        m_returning = false;
    });
}

void SequenceAndVoidsDialog::moveOn(QTableWidget* grid)
{
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (row < 0 || column < 0)
        return;
    // A refused cell keeps the focus where it is.
    if (const QString refusal = cellRefusal(grid, row, column); !refusal.isEmpty()) {
        m_ctx.prompter->error(refusal);
        return;
    }
    // Voids run down their single column; after the last row the focus goes to OK.
    if (grid == m_voids) {
        if (row + 1 < voidRows)
            m_voids->setCurrentCell(row + 1, 0);
        else
            m_ok->setFocus();
        return;
    }
    // nextBatchCell picks the next cell from the row's contents; no next cell means the batches
    // are done, and entry continues at the first void.
    const std::optional<BatchCell> next = nextBatchCell({row, column}, batches().at(row), batchRows);
    if (!next) {
        m_voids->setFocus();
        m_voids->setCurrentCell(0, 0);
        return;
    }
    m_batches->setCurrentCell(next->row, next->column);
}

void SequenceAndVoidsDialog::showCount(int row)
{
    // The row comes from a double-click in the batches grid, so it lies within batchRows.
    const TitleBatch batch = batches().at(row);
    if (batch.first.isEmpty() || batch.last.isEmpty())
        return;
    m_ctx.prompter->information(QStringLiteral("Count = %1").arg(batchCount(batch)));
}

bool SequenceAndVoidsDialog::applyEntries()
{
    // Once the run is applied, OK and close succeed again without writing.
    if (m_done)
        return true;
    // Every number entered must be an available form, each void entered once.
    for (QTableWidget* grid : {m_batches, m_voids})
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                if (const QString refusal = cellRefusal(grid, row, column); !refusal.isEmpty()) {
                    m_ctx.prompter->error(refusal);
                    grid->setFocus();
                    grid->setCurrentCell(row, column);
                    return false;
                }
    // The run is checked as a whole only after every cell passes; a missing plan comes with the
    // refusal to show.
    const PrintRunCheck check = checkPrintRun(m_forms, batches(), voids(), m_printedCount);
    if (!check.plan) {
        m_ctx.prompter->error(check.refusal);
        return false;
    }
    QString refusal;
    // m_done is set only after applyPrintRun returns, so a failure inside it leaves m_done false.
    m_ctx.errors->run([&] {
        refusal = applyPrintRun(*m_ctx.dataModule, *check.plan, m_file);
        m_done = true;
    });
    // A run another computer overtook cannot be recorded however the entries change:
    // the clerk is told and the dialog closes with the file still to print.
    if (!refusal.isEmpty())
        m_ctx.prompter->error(refusal);
    // Closes with Accepted once the run is recorded, even when applyPrintRun returned a refusal.
    if (m_done)
        accept();
    return m_done;
}

void SequenceAndVoidsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Escape presses Help: installed after the conventions (which install themselves
    // again on showing), so that it comes first.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void SequenceAndVoidsDialog::closeEvent(QCloseEvent* event)
{
    // Any close first tries to apply the entries, and the window stays open until they are
    // applied.
    if (m_done || reportFailures([this] { return applyEntries(); }, false))
        event->accept();
    else
        event->ignore();
}

bool SequenceAndVoidsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Line edits are excluded so that Escape in a cell editor still cancels the edit.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        watched->isWidgetType() && !qobject_cast<QLineEdit*>(watched)) {
        m_help->click();
        return true;
    }
    for (QTableWidget* grid : {m_batches, m_voids})
        if (watched == grid && isEnter(event)) { // an editor open in the grid takes its own keys
            // Enter on the grid itself, with no editor open, moves on just as Enter in an editor
            // does.
            reportFailures([&] { moveOn(grid); });
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

} // namespace dv
