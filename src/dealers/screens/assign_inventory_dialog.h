#pragma once

#include "dealers/shipping_templates.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace dv {

struct AppContext;
class CommandRegistry;
class DataModule;
class DealerChoice;
class LogFile;
struct ShipmentStart;
struct ShippingTemplate;

// Assign New Dealer Inventory: ships stock of one template to the chosen dealer
// by hand. The dealer choice is the data module's current dealer (so the Dealer
// Inventory window shows the same one); the template list offers what can be
// shipped, narrowed by "Select Inventory View"; "&Order" ships the quantity typed
// (in cases of 50 for plates) from the first series with stock and shows the
// serials shipped. "&Purchase Orders" runs the Purchase Orders command of
// `commands` (not available while none is registered). Opened modal:
//   AssignInventoryDialog(ctx, commands, this).exec();
class AssignInventoryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AssignInventoryDialog(AppContext& ctx, const CommandRegistry* commands = nullptr,
                                   QWidget* parent = nullptr);
    ~AssignInventoryDialog() override;

    static constexpr int helpTopic = 320;

    DealerChoice* dealerChoice() const { return m_dealer; }
    QTableView* templateList() const { return m_templates; }
    QSpinBox* quantityBox() const { return m_quantity; }
    QLabel* unitLabel() const { return m_unit; }
    QLineEdit* firstSerialPanel() const { return m_firstSerial; }
    QLineEdit* lastSerialPanel() const { return m_lastSerial; }
    QPushButton* orderButton() const { return m_order; }

    InventoryView inventoryView() const;
    // Chooses a view as a click on its button does.
    void chooseView(InventoryView view);
    // Selects the template of that description in the list; false when it is not listed.
    bool selectTemplate(const QString& description);
    // The most the quantity's arrows go to: the cases or units the selected template can ship.
    int quantityLimit() const;

    // The buttons' commands.
    void order();
    void purchaseOrders();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void layOut();
    QRadioButton* addViewButton(const QString& caption, InventoryView view);
    // Reads the template list again for the chosen view, keeping the selection.
    void rereadTemplates();
    int selectedTemplateId() const;
    void templateSelected();
    void setQuantityLimit(int limit);
    void orderSelected();
    void shipInventory(const ShippingTemplate& tpl, const ShipmentStart& start);
    void refused(const ShippingTemplate& tpl, const ShipmentStart& start, int quantity, int units);
    QString supportPhone() const;
    void clearSerials();
    LogFile& detailLog();

    AppContext& m_ctx;
    DataModule& m_dm;
    const CommandRegistry* m_commands;
    std::unique_ptr<LogFile> m_detailLog;
    DealerChoice* m_dealer = nullptr;
    QList<QRadioButton*> m_views;
    QStandardItemModel* m_templateRows = nullptr;
    QTableView* m_templates = nullptr;
    QSpinBox* m_quantity = nullptr;
    QLabel* m_unit = nullptr;
    QPushButton* m_order = nullptr;
    QLineEdit* m_firstSerial = nullptr;
    QLineEdit* m_lastSerial = nullptr;
    QPushButton* m_purchaseOrders = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
    bool m_rereading = false;
};

} // namespace dv
