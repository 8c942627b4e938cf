/*
 * Builds a read-only grid with single-row selection and keeps its current row and the view's
 * current row in step both ways. Choosing a grid row locates that key in the view. The view's
 * currentChanged and the model's reset both call selectCurrent, which looks for the view's current
 * key among the loaded rows. It fetches more pages until the key turns up or the model has no more
 * rows.
 */
#include "dealers/current_row_grid.h"

#include "database/view_model.h"

#include <QHeaderView>
#include <QTableView>

namespace dv {

namespace {

// The grid row of the view's current row, reading further pages as needed; -1
// when the view has none.
int currentGridRow(ViewModel& model)
{
    const TableView& view = model.view();
    if (!view.HasCurrent())
        return -1;
    const QString& key = view.Table().key;
    const QVariant current = view.CurrentRow().value(key);
    // The search is linear over the cached rows, so a current row deep in the view pulls in every
    // page before it.
    for (int row = 0;; ++row) {
        if (row == model.rowCount()) {
            if (!model.canFetchMore())
                return -1;
            model.fetchMore();
            // A fetch that added no rows ends the search instead of looping forever.
            if (row == model.rowCount())
                return -1;
        }
        if (model.rowAt(row).value(key) == current)
            return row;
    }
}

void selectCurrent(QTableView* grid, ViewModel& model)
{
    const int row = currentGridRow(model);
    if (row < 0) {
        grid->clearSelection();
        return;
    }
    const QModelIndex index = model.index(row, 0);
    // The grid's current index is changed only when it is on another row; either way the row is
    // scrolled into view.
    if (grid->currentIndex().row() != row)
        grid->setCurrentIndex(index);
    grid->scrollTo(index);
}

} // namespace

QTableView* makeCurrentRowGrid(ViewModel& model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setModel(&model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    TableView& view = model.view();
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [&model](const QModelIndex& index) {
                         if (!index.isValid())
                             return;
                         TableView& v = model.view();
                         const int key = model.rowAt(index.row()).value(v.Table().key).toInt();
                         // Comparing keys first keeps a selection made by selectCurrent from
                         // calling Locate on the row the view is already on.
                         if (key != v.CurrentKey())
                             v.Locate(key);
                     });
    QObject::connect(&view, &TableView::currentChanged, grid, [grid, &model] { selectCurrent(grid, model); });
    QObject::connect(&model, &QAbstractItemModel::modelReset, grid,
                     [grid, &model] { selectCurrent(grid, model); });
    // Selects the view's current row once at creation, before any signal has arrived.
    selectCurrent(grid, model);
    return grid;
}

} // namespace dv
