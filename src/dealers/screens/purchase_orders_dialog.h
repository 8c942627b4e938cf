#pragma once

#include "dealers/purchase_orders.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace dv {

struct AppContext;
class DataModule;
class LogFile;
class PurchaseOrderModel;
class ViewGrid;
class ViewModel;

// Purchase Orders: the dealers' purchase orders (several can be chosen; the pop-up
// menu chooses all or none) and the lines of the current one. "&New Orders" imports
// the host's order file (enabled at opening only when there is one), "&Process" fills
// the chosen purchase orders from the vault in the order they were chosen, "&Edit"
// changes the quantity of the current line while it is pending, "&Report" previews
// the outstanding orders. A progress bar lies over the status line while New Orders
// and Process run. Opened modal from Assign New Dealer Inventory through the Purchase
// Orders command:  PurchaseOrdersDialog(ctx, this).exec();
class PurchaseOrdersDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PurchaseOrdersDialog(AppContext& ctx, QWidget* parent = nullptr);
    ~PurchaseOrdersDialog() override;

    static constexpr int helpTopic = 654;

    QTableView* orderGrid() const { return m_orders; }
    ViewGrid* lineGrid() const { return m_lines; }
    QProgressBar* progressBar() const { return m_progress; }
    // The chosen purchase orders, in the order they were chosen.
    QList<PurchaseOrder> chosenOrders() const;

    // The buttons' commands.
    void importOrders();
    void process();
    void editLine();
    void showReport();

private:
    void buildControls();
    void layOut();
    void orderSelectionChanged();
    void currentOrderChanged();
    void rereadOrders();
    void updateEdit();
    void showProgress(int maximum);
    void hideProgress();
    QString orderFilePath() const;
    LogFile& detailLog();

    AppContext& m_ctx;
    DataModule& m_dm;
    std::unique_ptr<LogFile> m_detailLog;
    std::unique_ptr<PurchaseOrderModel> m_orderModel;
    std::unique_ptr<ViewModel> m_lineModel;
    QList<int> m_chosenRows; // rows of the purchase-order list, in the order chosen
    QTableView* m_orders = nullptr;
    ViewGrid* m_lines = nullptr;
    QPushButton* m_newOrders = nullptr;
    QPushButton* m_report = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_process = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};

} // namespace dv
