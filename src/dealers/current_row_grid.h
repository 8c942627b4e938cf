#pragma once

class QTableView;
class QWidget;

namespace dv {

class ViewModel;

// A read-only grid over a view's model whose selected row is the view's current
// row: choosing a row makes it current (so linked views follow), and the grid
// selects the row the view moves to.
QTableView* makeCurrentRowGrid(ViewModel& model, QWidget* parent = nullptr);

} // namespace dv
