/*
 * A combo box over a one-column model whose items hold each dealer's name as text and its id under
 * Qt::UserRole. reload() fills it from dealerNames in the chosen order. In CurrentDealer mode it
 * follows the data module's current-dealer signal and reloads when dealer rows change, and a pick
 * locates that dealer in the dealers cursor. In Nothing mode a pick stays local to the box.
 */
#include "dealers/screens/dealer_choice.h"

#include "database/data_module.h"
#include "shell/command_connection.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace dv {

DealerChoice::DealerChoice(DataModule& dm, DealerOrder order, Follow follow, const QString& caption,
                           QWidget* parent)
    : QComboBox(parent), m_dm(dm), m_order(order), m_follow(follow)
{
    auto* model = new QStandardItemModel(0, 1, this);
    setModel(model);
    // With a caption, the popup is a table view so the caption can show as its column heading.
    if (!caption.isEmpty()) {
        model->setHorizontalHeaderLabels({caption});
        auto* list = new QTableView;
        list->verticalHeader()->hide();
        list->horizontalHeader()->setStretchLastSection(true);
        list->horizontalHeader()->setHighlightSections(false);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setShowGrid(false);
        setView(list);
    }
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(30);
    reload();
    connectCommand(this, &QComboBox::activated, this, &DealerChoice::chosen);
    if (m_follow == Follow::CurrentDealer) {
        connectCommand(&m_dm, &DataModule::currentDealerChanged, this, &DealerChoice::showCurrentDealer);
        connectCommand(&m_dm.dealers(), &TableCursor::rowsChanged, this, &DealerChoice::reload);
    }
}

void DealerChoice::reload()
{
    // Read before the rows are removed, since clearing the model loses the current index.
    const int shown = dealerId();
    auto* model = static_cast<QStandardItemModel*>(this->model());
    // Signals stay blocked while the model is rebuilt, so rows being added and removed do not
    // reach listeners.
    const QSignalBlocker quiet(this);
    model->removeRows(0, model->rowCount());
    for (const DealerName& dealer : dealerNames(m_dm.connection(), m_order)) {
        auto* item = new QStandardItem(dealer.name);
        item->setData(dealer.dealerId, Qt::UserRole);
        model->appendRow(item);
    }
    if (m_follow == Follow::CurrentDealer)
        showCurrentDealer();
    else
        setCurrentIndex(findData(shown, Qt::UserRole));
}

int DealerChoice::dealerId() const
{
    // An index of -1 (no choice) maps to 0.
    return currentIndex() < 0 ? 0 : currentData(Qt::UserRole).toInt();
}

bool DealerChoice::choose(int dealerId)
{
    const int index = findData(dealerId, Qt::UserRole);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so it is emitted here; in CurrentDealer mode this
    // makes the dealer current, as a clerk's pick would.
    Q_EMIT activated(index);
    return true;
}

void DealerChoice::showCurrentDealer()
{
    const TableCursor& dealers = m_dm.dealers();
    const QSignalBlocker quiet(this);
    // Showing the current dealer is not a choice, so signals stay blocked. With no current row the
    // box shows nothing.
    setCurrentIndex(dealers.hasCurrent() ? findData(dealers.currentKey(), Qt::UserRole) : -1);
}

void DealerChoice::chosen(int index)
{
    // Only a following list with a real row touches the dealers cursor.
    if (m_follow != Follow::CurrentDealer || index < 0)
        return;
    const int dealer = itemData(index, Qt::UserRole).toInt();
    // The cursor moves only when it is on another dealer, so picking the dealer already current
    // does not locate it again.
    if (m_dm.dealers().currentKey() != dealer)
        m_dm.dealers().locate(dealer);
    // A dealer that could not be made current (removed meanwhile) is not shown.
    showCurrentDealer();
}

} // namespace dv
