#pragma once

#include <QList>
#include <QTableView>

namespace dv {

class TableCursor;
class ViewModel;

// A read-only grid over a data-module view whose current row it shares: moving in
// the grid moves the view, and a move of the view (its master moved, a search
// located a row) shows in the grid. Rows are read as the grid scrolls. Each column
// is wide enough for the widest text its field can hold; a grid narrower than its
// columns scrolls sideways.
class ViewGrid : public QTableView
{
    Q_OBJECT

public:
    // When the grid shows a move of the view: at once, or once the pending events
    // have run, so that a command saving many rows through the view costs the grid
    // one move.
    enum class Follow { AtOnce, AfterPendingEvents };

    // `widths`: the columns' widths in characters.
    ViewGrid(ViewModel& model, const QList<int>& widths, Follow follow = Follow::AtOnce,
             QWidget* parent = nullptr);

    ViewModel& viewModel() const { return m_model; }
    TableCursor& view() const;
    // The keys of the selected rows, in grid order.
    QList<int> selectedKeys() const;
    int keyAt(int row) const;
    // Puts the grid on the view's current row, reading pages until it is loaded.
    void showCurrent();

    // Room for every column at its full width.
    QSize sizeHint() const override;

protected:
    // Ctrl+End (with Shift: selecting) goes to the last row of the view, not to
    // the last of the rows read so far.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Shift+Ctrl+Home and Shift+Ctrl+End select up to the first or last row, as Shift
    // with the arrows does (Qt would leave the selection alone under Ctrl).
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void followGrid(const QModelIndex& current);
    void followView();

    ViewModel& m_model;
    Follow m_follow;
    int m_columnsWidth = 0;
    bool m_syncing = false;
    bool m_scheduled = false;
};

} // namespace dv
