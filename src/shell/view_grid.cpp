/*
 * Shows the rows of a ViewModel in a read-only, single-row-selection table and keeps the grid's
 * current row and the model's table cursor on the same record key. A row chosen in the grid moves
 * the cursor through followGrid, and a cursor move or model reset brings the grid back through
 * followView and showCurrent. m_syncing stops a change made by one side from echoing back to the
 * other. Column widths come from character counts given by the caller, and Ctrl+End fetches every
 * remaining row before moving.
 */
#include "shell/view_grid.h"

#include "core/error_handler.h"
#include "database/view_model.h"
#include "shell/command_connection.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

namespace dv {

namespace {

// The advance of the widest upper-case letter or digit: a column of n characters
// holds n of them, so that a field filled to its length in capitals is never cut.
int widestCharacter(const QFontMetrics& metrics)
{
    int widest = 0;
    // For example, if 'W' is the widest glyph at 11 pixels, a 10-character column gets 110 pixels
    // before padding.
    for (const QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        widest = std::max(widest, metrics.horizontalAdvance(c));
    return widest;
}

} // namespace

ViewGrid::ViewGrid(ViewModel& model, const QList<int>& widths, Follow follow, QWidget* parent)
    : QTableView(parent), m_model(model), m_follow(follow)
{
    setModel(&model);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    // Each column as wide as its characters or its heading; the grid would like to be as
    // wide as its columns, and scrolls sideways when its window is narrower.
    const int character = widestCharacter(fontMetrics());
    const QFontMetrics heading(horizontalHeader()->font());
    // The desired width starts with both frame edges and the vertical scroll bar, so the columns
    // fit without a sideways scroll.
    m_columnsWidth = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const QString caption = model.headerData(int(i), Qt::Horizontal).toString();
        // Example: 10 characters at 9 pixels against a 60-pixel caption gives max(90, 60) + 16 =
        // 106.
        const int width = std::max(widths[i] * character, heading.horizontalAdvance(caption)) + 16;
        setColumnWidth(int(i), width);
        m_columnsWidth += width;
    }

    // The two connections sync in opposite directions; m_syncing breaks the loop between them.
    connectCommand(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ViewGrid::followGrid);
    connectCommand(&view(), &TableCursor::currentChanged, this, &ViewGrid::followView);
    connectCommand(&model, &QAbstractItemModel::modelReset, this, &ViewGrid::followView);
    // Places the grid on the cursor's current record from the start.
    followView();
}

QSize ViewGrid::sizeHint() const
{
    return {m_columnsWidth, QTableView::sizeHint().height()};
}

QModelIndex ViewGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveEnd && modifiers.testFlag(Qt::ControlModifier)) {
        // Loads every remaining row so that Ctrl+End reaches the real last row rather than the
        // last one fetched so far.
        while (m_model.canFetchMore())
            m_model.fetchMore();
    }
    return QTableView::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags ViewGrid::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const
{
    if (event && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // For Ctrl+Shift+Home/End the selection command is worked out as for Shift alone; the
        // cursor move itself still uses Ctrl.
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
            key->modifiers().testFlags(Qt::ShiftModifier | Qt::ControlModifier)) {
            const QKeyEvent withoutCtrl(QEvent::KeyPress, key->key(),
                                        key->modifiers() & ~Qt::ControlModifier);
            return QTableView::selectionCommand(index, &withoutCtrl);
        }
    }
    return QTableView::selectionCommand(index, event);
}

TableCursor& ViewGrid::view() const
{
    return m_model.view();
}

int ViewGrid::keyAt(int row) const
{
    // A row out of range gives 0, which followGrid and showCurrent treat as no record.
    return row >= 0 && row < m_model.rowCount() ? m_model.rowAt(row).value(view().table().key).toInt() : 0;
}

QList<int> ViewGrid::selectedKeys() const
{
    QList<int> rows;
    // selectedRows() is not in row order, so the rows are sorted to give keys in grid order.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<int> keys;
    for (int row : std::as_const(rows))
        keys.append(keyAt(row));
    return keys;
}

void ViewGrid::followGrid(const QModelIndex& current)
{
    // Skipped while showCurrent is moving the grid, so the cursor is not told to locate the row it
    // already stands on.
    if (m_syncing || !current.isValid())
        return;
    const int key = keyAt(current.row());
    // Locates only when the key is real and differs, so reselecting the current row costs nothing.
    if (key != 0 && view().currentKey() != key)
        view().locate(key);
}

void ViewGrid::followView()
{
    if (m_follow == Follow::AtOnce) {
        showCurrent();
        return;
    }
    // Many cursor signals in one pass of the event loop lead to a single showCurrent after a
    // zero-time timer.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        reportFailures([this] { showCurrent(); });
    });
}

void ViewGrid::showCurrent()
{
    // The rollback restores m_syncing on every return path below.
    const QScopedValueRollback syncing(m_syncing, true);
    if (!view().hasCurrent()) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    const int key = view().currentKey();
    // Nothing to do when the current grid row already shows the cursor's record.
    if (keyAt(currentIndex().row()) == key && currentIndex().isValid())
        return;
    int row = 0;
    // Linear search that fetches more rows on reaching the end; for a key at row 150 with 100 rows
    // loaded, fetchMore runs at row 100.
    for (;; ++row) {
        if (row == m_model.rowCount()) {
            if (!m_model.canFetchMore())
                return;
            m_model.fetchMore();
            // Stops if fetchMore added no rows, so a key that is never found cannot loop forever.
            if (row == m_model.rowCount())
                return;
        }
        if (keyAt(row) == key)
            break;
    }
    const QModelIndex index = m_model.index(row, 0);
    // This emits currentRowChanged, which followGrid ignores because m_syncing is set.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

} // namespace dv
