/*
 * Shows dealer purchase orders in one grid and, beside it, the lines of the current order, and
 * runs import, processing, quantity edits and a report on them. The line grid reads the data
 * module's shared order-line cursor, which currentOrderChanged narrows to the current order and
 * the destructor widens again. Selected orders are kept in m_chosenRows in the order the clerk
 * chose them, and process hands them on in that order. Import and process run inside the error
 * handler under a wait cursor. Their progress callbacks move a bar laid over the status line and
 * let the screen repaint while user input waits. The Edit button follows the order-line cursor's
 * signals.
 */
#include "dealers/screens/purchase_orders_dialog.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/error_handler.h"
#include "core/log_file.h"
#include "core/prompter.h"
#include "core/site_settings.h"
#include "database/data_module.h"
#include "database/field_names.h"
#include "dealers/order_import.h"
#include "dealers/order_processing.h"
#include "dealers/order_quantity.h"
#include "dealers/outstanding_orders_report.h"
#include "dealers/purchase_order_model.h"
#include "dealers/screens/change_purchase_order_quantity_dialog.h"
#include "host/host_file_names.h"
#include "report/screens/report_preview.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"
#include "shell/wait_cursor.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace dv {

namespace {

// The line grid: the description, the quantity ordered and the quantity shipped.
QList<ViewField> lineColumns()
{
    // Every column is built the same way; only the field name and heading differ.
    const auto column = [](const QString& name, const QString& label) {
        return ViewField{name, label, false, false, 0, {}};
    };
    return {column(field::IvDescription, QString()), column(field::OrderQty, QStringLiteral("Ordered")),
            column(field::ShipQty, QStringLiteral("Shipped"))};
}
// Character widths of the three line columns, in the order lineColumns lists them.
const QList<int> kLineWidths{14, 5, 5};
// The purchase-order grid: dealer, POnum, order date, in characters.
const QList<int> kOrderWidths{24, 8, 9};

// Lets the progress bar and the grids paint while a command runs; the clerk's input waits.
void letScreenRepaint()
{
    // Called from the progress callbacks, inside the running command.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

PurchaseOrdersDialog::PurchaseOrdersDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_dm(*ctx.dataModule),
      m_orderModel(std::make_unique<PurchaseOrderModel>(m_dm.connection())),
      m_lineModel(std::make_unique<ViewModel>(m_dm.orderLines(), lineColumns()))
{
    setWindowTitle(QStringLiteral("Purchase Orders"));
    removeBorderIcons(this);
    buildControls();
    layOut();

    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::List, {.exit = m_exit}, m_status,
                             helpTopic, m_help);

    connectCommand(m_orders->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &PurchaseOrdersDialog::orderSelectionChanged);
    connectCommand(m_orders->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   &PurchaseOrdersDialog::currentOrderChanged);
    connectCommand(&m_dm.orderLines(), &TableCursor::currentChanged, this, &PurchaseOrdersDialog::updateEdit);
    connectCommand(&m_dm.orderLines(), &TableCursor::rowsChanged, this, &PurchaseOrdersDialog::updateEdit);
    connectCommand(m_newOrders, &QPushButton::clicked, this, &PurchaseOrdersDialog::importOrders);
    connectCommand(m_process, &QPushButton::clicked, this, &PurchaseOrdersDialog::process);
    connectCommand(m_edit, &QPushButton::clicked, this, &PurchaseOrdersDialog::editLine);
    connectCommand(m_report, &QPushButton::clicked, this, &PurchaseOrdersDialog::showReport);

    // Checked once here; the order file's later appearance or removal is not seen until the screen
    // is reopened.
    m_newOrders->setEnabled(QFile::exists(orderFilePath()));
    // Loads the orders and shows the first one's lines.
    rereadOrders();
    m_orders->setFocus();
}

PurchaseOrdersDialog::~PurchaseOrdersDialog()
{
    // The cursor belongs to the data module and outlives this screen, so the filter set by
    // currentOrderChanged is removed here.
    showAllOrderLines(m_dm.orderLines());
}

void PurchaseOrdersDialog::buildControls()
{
    m_orders = new QTableView;
    m_orders->setModel(m_orderModel.get());
    m_orders->setStatusTip(QStringLiteral("Dealer purchase orders"));
    m_orders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_orders->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_orders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_orders->setTabKeyNavigation(false);
    m_orders->verticalHeader()->hide();
    m_orders->verticalHeader()->setDefaultSectionSize(m_orders->fontMetrics().height() + 6);
    m_orders->horizontalHeader()->setHighlightSections(false);
    m_orders->horizontalHeader()->setStretchLastSection(true);
    const int character = m_orders->fontMetrics().horizontalAdvance(QLatin1Char('N'));
    // Minimum width is both frame edges, the scroll bar and each column; with an 8-pixel N the
    // columns are 24*8+16=208, 8*8+16=80 and 9*8+16=88 pixels.
    int columnsWidth = 2 * m_orders->frameWidth() + m_orders->verticalScrollBar()->sizeHint().width();
    for (qsizetype i = 0; i < kOrderWidths.size(); ++i) {
        m_orders->setColumnWidth(int(i), kOrderWidths[i] * character + 16);
        columnsWidth += m_orders->columnWidth(int(i));
    }
    m_orders->setMinimumWidth(columnsWidth);
    // Right-click shows the two actions added below.
    m_orders->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* selectAll = new QAction(QStringLiteral("&Select all"), m_orders);
    auto* unselectAll = new QAction(QStringLiteral("&Unselect all"), m_orders);
    connectCommand(selectAll, &QAction::triggered, m_orders, &QTableView::selectAll);
    connectCommand(unselectAll, &QAction::triggered, m_orders, &QTableView::clearSelection);
    m_orders->addActions({selectAll, unselectAll});

    m_lines = new ViewGrid(*m_lineModel, kLineWidths);
    m_lines->setStatusTip(QStringLiteral("Line items for selected dealer purchase order"));
    m_lines->setMinimumWidth(m_lines->sizeHint().width()); // every column in sight

    m_newOrders = makeButton(QStringLiteral("&New Orders"), QStringLiteral("Import new ZEB purchase orders"));
    m_report = makeButton(QStringLiteral("&Report"), QStringLiteral("View pending order items"));
    m_edit = makeButton(QStringLiteral("&Edit"), QStringLiteral("Edit order quantity"));
    m_process = makeButton(QStringLiteral("&Process"),
                           QStringLiteral("Assign inventory to selected purchase orders"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());

    // The progress bar lies across the status line while a command runs.
    m_progress = new QProgressBar;
    m_progress->setTextVisible(false);
    m_progress->hide();
    // The bar is laid inside the status label, so it covers the text while shown.
    auto* over = new QHBoxLayout(m_status);
    over->setContentsMargins(0, 0, 0, 0);
    over->addWidget(m_progress);
}

void PurchaseOrdersDialog::layOut()
{
    auto* grids = new QHBoxLayout;
    grids->addWidget(m_orders, 0);
    grids->addWidget(m_lines, 1);
    layOutDialog(this, grids, {m_newOrders, m_report, m_edit, m_process, m_help, m_exit}, m_status);
    // Width from the layout, height fixed at 460 pixels.
    resize(QSize(sizeHint().width(), 460));
}

QList<PurchaseOrder> PurchaseOrdersDialog::chosenOrders() const
{
    QList<PurchaseOrder> chosen;
    // Rows are in choosing order and refer to the model's current contents.
    for (int row : m_chosenRows)
        chosen.append(m_orderModel->orderAt(row));
    return chosen;
}

void PurchaseOrdersDialog::orderSelectionChanged()
{
    // The rows chosen before stay in their order, new ones follow in grid order.
    const QModelIndexList selected = m_orders->selectionModel()->selectedRows();
    QList<int> rows;
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    // Example: m_chosenRows is [5, 2] and rows 1, 2 and 5 are now selected; removeIf keeps [5, 2]
    // and the loop appends 1, giving [5, 2, 1].
    std::sort(rows.begin(), rows.end());
    m_chosenRows.removeIf([&rows](int row) { return !rows.contains(row); });
    for (int row : std::as_const(rows))
        if (!m_chosenRows.contains(row))
            m_chosenRows.append(row);
}

void PurchaseOrdersDialog::currentOrderChanged()
{
    const QModelIndex current = m_orders->currentIndex();
    // Filters the shared line cursor to the current order, or passes nullptr when no row is
    // current.
    if (current.isValid())
        showPurchaseOrderLines(m_dm.orderLines(), &m_orderModel->orderAt(current.row()));
    else
        showPurchaseOrderLines(m_dm.orderLines(), nullptr);
}

void PurchaseOrdersDialog::rereadOrders()
{
    // Cleared first, because after reload the old row numbers may point at other orders.
    m_chosenRows.clear();
    m_orderModel->reload();
    // The first purchase order is current, none chosen.
    if (m_orderModel->rowCount() > 0)
        m_orders->selectionModel()->setCurrentIndex(m_orderModel->index(0, 0), QItemSelectionModel::NoUpdate);
    // Called directly because setting an index that is already current emits no currentRowChanged.
    currentOrderChanged();
}

void PurchaseOrdersDialog::updateEdit()
{
    const TableCursor& lines = m_dm.orderLines();
    // Only a current line that isPendingLine accepts can be edited.
    m_edit->setEnabled(lines.hasCurrent() && isPendingLine(lines.currentRow()));
}

void PurchaseOrdersDialog::showProgress(int maximum)
{
    // The range is at least 0 to 1, since 0 to 0 would turn the bar into a busy indicator.
    m_progress->setRange(0, std::max(1, maximum));
    m_progress->setValue(0);
    m_progress->show();
    letScreenRepaint();
}

void PurchaseOrdersDialog::hideProgress()
{
    m_progress->hide();
}

QString PurchaseOrdersDialog::orderFilePath() const
{
    return hostFilePath(m_ctx.environment->reportsFolder(), orderFileName());
}

LogFile& PurchaseOrdersDialog::detailLog()
{
    // Opened on first use and kept open for the dialog's life.
    if (!m_detailLog)
        m_detailLog = openDetailErrorLog(m_ctx.environment->logsFolder());
    return *m_detailLog;
}

void PurchaseOrdersDialog::importOrders()
{
    // Both off while the import runs; New Orders is never turned back on here, so each opening
    // imports at most once.
    m_process->setEnabled(false);
    m_newOrders->setEnabled(false);
    showProgress(0);
    bool reachedEnd = false;
    {
        WaitCursor wait;
        m_ctx.errors->run([&] {
            const OrderImportOutcome outcome =
                importNewOrders(m_dm, m_ctx.environment->reportsFolder(), [this](int position, int lines) {
                    // The maximum is set on every call, since the line count is known only once
                    // the import reports it.
                    m_progress->setMaximum(lines);
                    m_progress->setValue(position);
                    letScreenRepaint();
                });
            // If the call itself fails inside run, reachedEnd stays false as well.
            reachedEnd = outcome.error.isEmpty();
            if (!reachedEnd)
                m_ctx.errors->report(outcome.error);
        });
    }
    // Clears the choice and reloads, so imported orders appear and the first is current.
    rereadOrders();
    hideProgress();
    // After an error both stay off until the screen is opened again.
    m_process->setEnabled(reachedEnd);
}

void PurchaseOrdersDialog::process()
{
    const QList<PurchaseOrder> chosen = chosenOrders();
    if (chosen.isEmpty()) {
        m_ctx.prompter->warning(noPurchaseOrdersText());
        return;
    }
    // One progress step per chosen order.
    showProgress(int(chosen.size()));
    const QString supportPhone =
        m_ctx.site ? m_ctx.site->supportPhone() : SiteSettings::defaultSupportPhone();
    {
        WaitCursor wait;
        m_ctx.errors->run([&] {
            processPurchaseOrders(
                m_dm, *m_ctx.prompter, detailLog(), chosen,
                [this](int done, int) {
                    m_progress->setValue(done);
                    letScreenRepaint();
                },
                supportPhone);
        });
    }
    // Refreshes only the current order's lines; the order grid and choice are not reloaded.
    currentOrderChanged();
    hideProgress();
}

void PurchaseOrdersDialog::editLine()
{
    TableCursor& lines = m_dm.orderLines();
    if (!lines.hasCurrent())
        return;
    const std::optional<OrderQuantityEntry> entry = orderQuantityEntry(m_dm, lines.currentKey());
    // Nothing opens when no quantity entry is found for the current line.
    if (!entry)
        return;
    ChangePurchaseOrderQuantityDialog dialog(*entry, *m_ctx.prompter, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Saves the text as entered in the dialog; a failure is reported by the error handler.
    m_ctx.errors->run([&] { saveOrderQuantity(m_dm, entry->lineId, dialog.entryText()); });
}

void PurchaseOrdersDialog::showReport()
{
    // The report is built and previewed inside run, so a query failure is reported instead of
    // escaping.
    m_ctx.errors->run(
        [this] { previewReport(outstandingOrdersReport(m_dm.connection()), *m_ctx.prompter, this); });
}

} // namespace dv
