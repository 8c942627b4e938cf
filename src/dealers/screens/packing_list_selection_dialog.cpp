/*
 * Lets the clerk split the dealers with unprinted groups between an exclude list and a print list,
 * then preview, label or print packing lists for the print list. fillLists puts every such dealer
 * in the print list. move carries list items, each holding its dealer key, between the two lists.
 * printDealers reads the print list in order, and dealerKeys turns it into the keys the report
 * queries take. printAndCommit fetches the packing rows once and uses the same rows both for the
 * printed report and for the group keys it commits, so only what was printed is committed. The
 * print step is a replaceable function.
 */
#include "dealers/screens/packing_list_selection_dialog.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/clock.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "dealers/packing_list_report.h"
#include "dealers/shipping_label_report.h"
#include "report/screens/report_preview.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/wait_cursor.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace dv {

namespace {

// Item data role that carries the dealer key beside the shown name.
constexpr int kDealerKey = Qt::UserRole;

QListWidgetItem* dealerItem(const PackingDealer& dealer)
{
    auto* item = new QListWidgetItem(dealer.name);
    item->setData(kDealerKey, dealer.dealerId);
    return item;
}

QList<int> dealerKeys(const QList<PackingDealer>& dealers)
{
    QList<int> keys;
    for (const PackingDealer& dealer : dealers)
        keys.append(dealer.dealerId);
    return keys;
}

QListWidget* makeDealerList(const QString& hint)
{
    auto* list = new QListWidget;
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setStatusTip(hint);
    // Wide enough for about 28 capital Ns.
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QLatin1Char('N')) * 28);
    return list;
}

} // namespace

PackingListSelectionDialog::PackingListSelectionDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_dm(*ctx.dataModule),
      m_printAction([this](const report::Report& report, int copies) {
          // Captures this, so the default action is valid only while the dialog lives.
          return printReport(report, *m_ctx.prompter, this, copies);
      })
{
    setWindowTitle(QStringLiteral("Packing List Selection"));
    removeBorderIcons(this);
    buildControls();
    layOut();
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_exit}, m_status,
                             helpTopic, m_help);

    connectCommand(m_add, &QPushButton::clicked, this, &PackingListSelectionDialog::moveChosenToPrint);
    connectCommand(m_addAll, &QPushButton::clicked, this, &PackingListSelectionDialog::moveAllToPrint);
    connectCommand(m_remove, &QPushButton::clicked, this, &PackingListSelectionDialog::moveChosenToExclude);
    connectCommand(m_removeAll, &QPushButton::clicked, this, &PackingListSelectionDialog::moveAllToExclude);
    connectCommand(m_view, &QPushButton::clicked, this, &PackingListSelectionDialog::viewPackingLists);
    connectCommand(m_labels, &QPushButton::clicked, this, &PackingListSelectionDialog::viewLabels);
    connectCommand(m_printButton, &QPushButton::clicked, this, &PackingListSelectionDialog::printAndCommit);
    // Called after the connections; the notice for an empty list waits for showEvent.
    fillLists();
}

void PackingListSelectionDialog::buildControls()
{
    m_exclude = makeDealerList(QStringLiteral("These dealers have orders to process"));
    m_exclude->setSortingEnabled(true);
    m_print = makeDealerList(QStringLiteral("These dealers will have packing lists created"));
    m_add = makeButton(QStringLiteral(">"), QStringLiteral("Move selected dealer to print list"));
    m_addAll = makeButton(QStringLiteral(">>"), QStringLiteral("Move all dealers to print list"));
    m_remove = makeButton(QStringLiteral("<"), QStringLiteral("Remove dealer from print list"));
    m_removeAll = makeButton(QStringLiteral("<<"), QStringLiteral("Remove all dealers from print list"));
    m_view = makeButton(QStringLiteral("&View"), QStringLiteral("View packing lists"));
    m_labels = makeButton(QStringLiteral("&Labels"), QStringLiteral("Print packing lists"));
    m_printButton = makeButton(QStringLiteral("&Print"), QStringLiteral("Print packing lists"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
}

void PackingListSelectionDialog::layOut()
{
    auto* movers = new QVBoxLayout;
    movers->addStretch();
    for (QPushButton* button : {m_add, m_addAll, m_remove, m_removeAll})
        movers->addWidget(button);
    movers->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Exclude these shipments at this time")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Print packing lists for these dealers")), 0, 2);
    lists->addWidget(m_exclude, 1, 0);
    lists->addLayout(movers, 1, 1);
    lists->addWidget(m_print, 1, 2);
    layOutDialog(this, lists, {m_view, m_labels, m_printButton, m_help, m_exit}, m_status);
}

void PackingListSelectionDialog::fillLists()
{
    m_exclude->clear();
    m_print->clear();
    for (const PackingDealer& dealer : dealersWithUnprintedGroups(m_dm.connection()))
        m_print->addItem(dealerItem(dealer));
    if (m_print->count() > 0)
        m_print->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    updateButtons();
}

void PackingListSelectionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show can give the notice; a zero-delay timer raises it after the dialog is on
    // screen rather than inside the show event.
    if (m_shown)
        return;
    m_shown = true;
    if (m_print->count() == 0)
        QTimer::singleShot(0, this, [this] {
            m_ctx.prompter->information(QStringLiteral("No packing lists need to be processed at this time"));
        });
}

void PackingListSelectionDialog::updateButtons()
{
    const bool excluded = m_exclude->count() > 0;
    const bool toPrint = m_print->count() > 0;
    m_add->setEnabled(excluded);
    m_addAll->setEnabled(excluded);
    // Each of these needs at least one dealer to print.
    for (QPushButton* button : {m_remove, m_removeAll, m_view, m_labels, m_printButton})
        button->setEnabled(toPrint);
}

QList<PackingDealer> PackingListSelectionDialog::printDealers() const
{
    QList<PackingDealer> dealers;
    for (int row = 0; row < m_print->count(); ++row) {
        const QListWidgetItem* item = m_print->item(row);
        // Dealer key from the item's data role, name from its text.
        dealers.append({item->data(kDealerKey).toInt(), item->text()});
    }
    return dealers;
}

// Moves the chosen names (all: every name, top to bottom; otherwise from the bottom
// up) to the end of `to`; the focus stays on `from` with the name at the place of the
// first one moved chosen.
void PackingListSelectionDialog::move(QListWidget* from, QListWidget* to, bool all)
{
    // Example: rows 1, 3 and 4 selected without all become 4, 3, 1, so they are appended to `to`
    // in that order; if 2 rows are left, row min(1, 1) = 1 becomes current.
    QList<int> rows;
    for (int row = 0; row < from->count(); ++row)
        if (all || from->item(row)->isSelected())
            rows.append(row);
    if (rows.isEmpty())
        return;
    if (!all)
        std::reverse(rows.begin(), rows.end());
    // Taken with min_element because the row list may be reversed.
    const int firstMoved = *std::min_element(rows.cbegin(), rows.cend());
    QList<QListWidgetItem*> moved;
    for (int row : std::as_const(rows))
        moved.append(from->item(row));
    for (QListWidgetItem* item : std::as_const(moved))
        to->addItem(from->takeItem(from->row(item)));
    from->clearSelection();
    to->clearSelection();
    // With nothing left no row is made current.
    if (from->count() > 0)
        from->setCurrentRow(std::min(firstMoved, from->count() - 1));
    from->setFocus();
    updateButtons();
}

void PackingListSelectionDialog::moveChosenToPrint()
{
    move(m_exclude, m_print, false);
}

void PackingListSelectionDialog::moveAllToPrint()
{
    move(m_exclude, m_print, true);
}

void PackingListSelectionDialog::moveChosenToExclude()
{
    move(m_print, m_exclude, false);
}

void PackingListSelectionDialog::moveAllToExclude()
{
    move(m_print, m_exclude, true);
}

bool PackingListSelectionDialog::hasPrintDealers()
{
    if (m_print->count() > 0)
        return true;
    // Shown to the clerk whenever View or Print is used on an empty print list.
    m_ctx.prompter->information(QStringLiteral("No dealers selected"));
    return false;
}

QList<QVariantMap> PackingListSelectionDialog::packingRows()
{
    WaitCursor wait;
    // The rows follow the print list's order of dealer keys.
    return packingListRows(m_dm.connection(), dealerKeys(printDealers()));
}

void PackingListSelectionDialog::viewPackingLists()
{
    if (!hasPrintDealers())
        return;
    previewReport(packingListReport(packingRows(), agencyAddress(m_dm.connection())), *m_ctx.prompter, this);
}

void PackingListSelectionDialog::viewLabels()
{
    // The button is off while the preview runs, then comes back only if the print list still has
    // dealers.
    m_labels->setEnabled(false);
    previewReport(shippingLabelReport(labelRows(m_dm.connection(), dealerKeys(printDealers()))),
                  *m_ctx.prompter, this);
    m_labels->setEnabled(m_print->count() > 0);
}

void PackingListSelectionDialog::printAndCommit()
{
    if (!hasPrintDealers())
        return;
    // These rows feed both the report and groupKeysOf below, so the commit matches the printed
    // pages.
    const QList<QVariantMap> rows = packingRows();
    // A print that failed or a PDF that was not saved commits nothing.
    if (!m_printAction(packingListReport(rows, agencyAddress(m_dm.connection())), 2))
        return;
    // Declining leaves the groups unprinted and the dialog open with its lists unchanged.
    if (!m_ctx.prompter->confirmYes(commitQuestionText()))
        return;
    PackingCommitOutcome outcome;
    // If the commit fails, outcome keeps its default value and the loop below reports only what it
    // already held.
    const bool committed = m_ctx.errors->run([&] {
        WaitCursor wait;
        outcome = commitPackingLists(m_dm, m_ctx.environment->reportsFolder(), groupKeysOf(rows),
                                     Clock::currentDateTime().date());
    });
    for (int groupId : std::as_const(outcome.missingGroups))
        m_ctx.prompter->error(missingGroupText(groupId));
    // The shared groups and order-line cursors are reread only when open, so their views show the
    // committed state.
    for (TableCursor* view : {&m_dm.groups(), &m_dm.orderLines()})
        if (view->isOpen())
            view->reread();
    // Success closes the dialog; a failure refills both lists from the database, which puts every
    // dealer back in the print list.
    if (committed)
        accept();
    else
        fillLists();
}

} // namespace dv
