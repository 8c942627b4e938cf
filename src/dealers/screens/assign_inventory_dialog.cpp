/*
 * Lets a clerk ship new inventory to the current dealer. A radio-button view filters the template
 * list. Picking a template sets the quantity's unit and the arrows' limit from the first available
 * serial. Order ships through shipManualOrder and shows the serials assigned. rereadTemplates
 * rebuilds the list while keeping the selected template, and m_rereading keeps templateSelected
 * from running for every row while the list is rebuilt. The list is read again each time the
 * window is activated.
 */
#include "dealers/screens/assign_inventory_dialog.h"
#include "database/field_names.h"
#include "shell/command_connection.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/command_registry.h"
#include "core/error_handler.h"
#include "core/log_file.h"
#include "core/prompter.h"
#include "core/site_settings.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "dealers/screens/dealer_choice.h"
#include "dealers/screens/quantity_box.h"
#include "dealers/shipping.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/wait_cursor.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace dv {

namespace {

// A dynamic property on each radio button holds its InventoryView as an int; inventoryView and
// chooseView read it back.
const char* const kViewProperty = "inventoryView";
// Item data roles: each template row carries its key under this role and its tag type under the
// next.
constexpr int kTemplateIdRole = Qt::UserRole;
constexpr int kTagTypeRole = Qt::UserRole + 1;

QLineEdit* serialPanel()
{
    auto* panel = new QLineEdit;
    panel->setReadOnly(true);
    panel->setFocusPolicy(Qt::NoFocus);
    // The panel is as wide as ten 'N' characters plus 16 pixels of padding, and it can't be edited
    // or focused.
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(QString(10, QLatin1Char('N'))) + 16);
    return panel;
}

} // namespace

AssignInventoryDialog::AssignInventoryDialog(AppContext& ctx, const CommandRegistry* commands,
                                             QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_dm(*ctx.dataModule), m_commands(commands)
{
    setWindowTitle(QStringLiteral("Assign New Dealer Inventory"));
    removeBorderIcons(this);
    buildControls();
    layOut();

    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_exit}, m_status,
                             helpTopic, m_help);

    // Moving the current row re-runs templateSelected, which sets the unit and the quantity limit
    // for the new template.
    connectCommand(m_templates->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   &AssignInventoryDialog::templateSelected);
    connectCommand(m_order, &QPushButton::clicked, this, &AssignInventoryDialog::order);
    connectCommand(m_purchaseOrders, &QPushButton::clicked, this, &AssignInventoryDialog::purchaseOrders);
    // The event filter watches the list's FocusIn so that entering the list clears the serial
    // panels.
    m_templates->installEventFilter(this);
    rereadTemplates();
    m_templates->setFocus();
}

AssignInventoryDialog::~AssignInventoryDialog() = default;

void AssignInventoryDialog::buildControls()
{
    m_dealer = new DealerChoice(m_dm, DealerOrder::ByName, DealerChoice::Follow::CurrentDealer,
                                QStringLiteral("Dealer Name"));
    m_dealer->setStatusTip(QStringLiteral("Select ordering dealer"));

    m_templateRows = new QStandardItemModel(0, 1, this);
    m_templateRows->setHorizontalHeaderLabels({field::IvDescription});
    m_templates = new QTableView;
    m_templates->setModel(m_templateRows);
    m_templates->setStatusTip(QStringLiteral("Select inventory type"));
    m_templates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_templates->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_templates->setSelectionMode(QAbstractItemView::SingleSelection);
    m_templates->setTabKeyNavigation(false);
    m_templates->verticalHeader()->hide();
    m_templates->verticalHeader()->setDefaultSectionSize(m_templates->fontMetrics().height() + 6);
    m_templates->horizontalHeader()->setStretchLastSection(true);
    m_templates->horizontalHeader()->setHighlightSections(false);
    m_templates->setMinimumWidth(m_templates->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('N'))));

    auto* views = new QButtonGroup(this);
    for (const auto& [caption, view] :
         {std::pair{"All", InventoryView::All}, std::pair{"Plates", InventoryView::Plates},
          std::pair{"Stickers", InventoryView::Stickers},
          std::pair{"Universal Forms", InventoryView::UniversalForms}})
        views->addButton(addViewButton(QString::fromLatin1(caption), view));
    // Plates is checked before the buttonToggled connection below exists, so this doesn't trigger
    // a reread; the constructor reads the list once afterwards.
    chooseView(InventoryView::Plates);
    // buttonToggled fires for the button being unchecked and for the one being checked, so testing
    // `checked` makes one switch reread only once.
    connectCommand(views, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (checked)
            rereadTemplates();
    });

    // Any whole number can be typed (an order beyond the limit is refused with the
    // range message and set back), while the arrows stay between 1 and the limit.
    auto* quantity = new QuantityBox(1);
    m_quantity = quantity;
    m_quantity->setStatusTip(QStringLiteral("Use up & down arrows to change order quantity"));
    m_quantity->setToolTip(m_quantity->statusTip());
    m_unit = new QLabel(QStringLiteral("(units)"));
    m_order = makeButton(QStringLiteral("&Order"), QStringLiteral("Click to reserve inventory"));
    m_firstSerial = serialPanel();
    m_lastSerial = serialPanel();
    m_purchaseOrders = makeButton(QStringLiteral("&Purchase Orders"), QStringLiteral("View purchase orders"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
}

QRadioButton* AssignInventoryDialog::addViewButton(const QString& caption, InventoryView view)
{
    auto* button = new QRadioButton(caption);
    button->setProperty(kViewProperty, int(view));
    m_views.append(button);
    return button;
}

void AssignInventoryDialog::layOut()
{
    auto* dealerRow = new QHBoxLayout;
    auto* dealerLabel = new QLabel(QStringLiteral("Dealer"));
    dealerLabel->setBuddy(m_dealer);
    dealerRow->addWidget(dealerLabel);
    dealerRow->addWidget(m_dealer, 1);

    auto* viewBox = new QGroupBox(QStringLiteral("Select Inventory View"));
    auto* viewLayout = new QVBoxLayout(viewBox);
    for (QRadioButton* button : std::as_const(m_views))
        viewLayout->addWidget(button);
    viewLayout->addStretch();

    auto* orderBox = new QGroupBox(QStringLiteral(" New Inventory Order "));
    auto* orderLayout = new QHBoxLayout(orderBox);
    auto* quantityLabel = new QLabel(QStringLiteral("Quantity"));
    quantityLabel->setBuddy(m_quantity);
    orderLayout->addWidget(quantityLabel);
    orderLayout->addWidget(m_quantity);
    orderLayout->addWidget(m_unit);
    orderLayout->addStretch();
    orderLayout->addWidget(m_order);

    auto* seriesBox = new QGroupBox(QStringLiteral(" Series Assigned "));
    auto* seriesLayout = new QHBoxLayout(seriesBox);
    seriesLayout->addWidget(m_firstSerial);
    seriesLayout->addWidget(new QLabel(QStringLiteral("-")));
    seriesLayout->addWidget(m_lastSerial);
    seriesLayout->addStretch();

    auto* middle = new QGridLayout;
    middle->setHorizontalSpacing(12);
    middle->addWidget(viewBox, 0, 0);
    middle->addWidget(m_templates, 0, 1);
    middle->addWidget(orderBox, 1, 0, 1, 2);
    middle->addWidget(seriesBox, 2, 0, 1, 2);
    middle->setColumnStretch(1, 1);

    auto* fields = new QVBoxLayout;
    fields->addLayout(dealerRow);
    fields->addLayout(middle);
    m_purchaseOrders->setMinimumWidth(m_purchaseOrders->sizeHint().width());
    layOutDialog(this, fields, {m_purchaseOrders, m_help, m_exit}, m_status);
    // Width comes from the layout's size hint; the height is fixed at 440.
    resize(sizeHint().width(), 440);
}

InventoryView AssignInventoryDialog::inventoryView() const
{
    // If no button is checked, the view is All.
    for (const QRadioButton* button : m_views)
        if (button->isChecked())
            return InventoryView(button->property(kViewProperty).toInt());
    return InventoryView::All;
}

void AssignInventoryDialog::chooseView(InventoryView view)
{
    for (QRadioButton* button : std::as_const(m_views))
        if (InventoryView(button->property(kViewProperty).toInt()) == view)
            button->setChecked(true);
}

void AssignInventoryDialog::rereadTemplates()
{
    // The current key is saved before the rows are removed, so the same template can be selected
    // again afterwards.
    const int selected = selectedTemplateId();
    QList<TemplateToShip> rows;
    // If the query fails, the error handler reports it and the old list stays as it was.
    if (!m_ctx.errors->run([&] { rows = templatesToShip(m_dm.connection(), inventoryView()); }))
        return;
    {
        // Removing rows and setting the current index fire currentRowChanged. The flag makes
        // templateSelected ignore those calls, and the rollback clears the flag even when an
        // exception is thrown.
        const QScopedValueRollback rereading(m_rereading, true);
        m_templateRows->removeRows(0, m_templateRows->rowCount());
        int row = 0;
        for (const TemplateToShip& tpl : std::as_const(rows)) {
            auto* item = new QStandardItem(tpl.description);
            item->setData(tpl.templateId, kTemplateIdRole);
            item->setData(tpl.tagType, kTagTypeRole);
            // If the previous template is no longer listed, `row` stays 0 and the first row is
            // selected.
            if (tpl.templateId == selected)
                row = m_templateRows->rowCount();
            m_templateRows->appendRow(item);
        }
        // An empty list leaves no current row, so templateSelected then sees key 0 and sets the
        // limit to 0.
        if (!rows.isEmpty())
            m_templates->selectionModel()->setCurrentIndex(m_templateRows->index(row, 0),
                                                           QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    }
    // Runs once, after the guard has ended, for whichever row is now current.
    templateSelected();
}

int AssignInventoryDialog::selectedTemplateId() const
{
    const QModelIndex current = m_templates->currentIndex();
    // 0 stands for no selection; orderSelected refuses it.
    return current.isValid() ? current.data(kTemplateIdRole).toInt() : 0;
}

bool AssignInventoryDialog::selectTemplate(const QString& description)
{
    // findItems matches the exact text of column 0; with duplicate descriptions the first one
    // found wins.
    const QList<QStandardItem*> found = m_templateRows->findItems(description);
    if (found.isEmpty())
        return false;
    m_templates->selectionModel()->setCurrentIndex(
        found.first()->index(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

// The unit of the quantity and how far its arrows go follow the selected template.
void AssignInventoryDialog::templateSelected()
{
    if (m_rereading)
        return;
    const int templateId = selectedTemplateId();
    const QString tagType = m_templates->currentIndex().data(kTagTypeRole).toString();
    // A case size above 1 means the quantity counts whole cases rather than single units.
    m_unit->setText(caseSize(tagType) > 1 ? QStringLiteral("(cases)") : QStringLiteral("(units)"));
    int limit = 0;
    if (templateId != 0)
        m_ctx.errors->run([&] {
            const ShippingTemplate tpl = shippingTemplate(m_dm.connection(), templateId);
            // The unit limit divided by the case size gives whole cases; for example, 250 units
            // with cases of 100 gives 2. If the lookup throws, the limit stays 0.
            limit = firstAvailableSerial(m_dm.connection(), tpl).limit / tpl.caseSize();
        });
    setQuantityLimit(limit);
}

int AssignInventoryDialog::quantityLimit() const
{
    return static_cast<QuantityBox*>(m_quantity)->limit();
}

void AssignInventoryDialog::setQuantityLimit(int limit)
{
    static_cast<QuantityBox*>(m_quantity)->setLimit(limit);
}

void AssignInventoryDialog::clearSerials()
{
    m_firstSerial->clear();
    m_lastSerial->clear();
}

LogFile& AssignInventoryDialog::detailLog()
{
    // The log is opened on first use and kept for the life of the dialog.
    if (!m_detailLog)
        m_detailLog = openDetailErrorLog(m_ctx.environment->logsFolder());
    return *m_detailLog;
}

void AssignInventoryDialog::order()
{
    // Off while the command runs, also when it ends in an error.
    m_order->setEnabled(false);
    // The scope guard turns the button back on however orderSelected ends, including by an
    // exception caught in run().
    const auto enable = qScopeGuard([this] { m_order->setEnabled(true); });
    m_ctx.errors->run([this] { orderSelected(); });
}

void AssignInventoryDialog::orderSelected()
{
    const int templateId = selectedTemplateId();
    // The template may have been removed on another screen since the list was read.
    if (templateId == 0 || !m_dm.templates().locate(templateId)) {
        m_ctx.prompter->error(cantLocateInventoryText());
        return;
    }
    const ShippingTemplate tpl = shippingTemplate(m_dm.connection(), templateId);
    const ShipmentStart start = firstAvailableSerial(m_dm.connection(), tpl);
    // Plates ship in whole cases.
    setQuantityLimit(start.limit / tpl.caseSize());
    if (const QString refusal = shipmentStartRefusal(tpl, start); !refusal.isEmpty()) {
        m_ctx.prompter->information(refusal);
        m_templates->setFocus();
        return;
    }
    shipInventory(tpl, start);
}

void AssignInventoryDialog::shipInventory(const ShippingTemplate& tpl, const ShipmentStart& start)
{
    bool isNumber = false;
    // Text that isn't a whole number is treated as a quantity of 1.
    int quantity = m_quantity->cleanText().toInt(&isNumber);
    if (!isNumber)
        quantity = 1;
    // Multiplying in qint64 avoids an int overflow, and the result is capped at INT_MAX. For
    // example, 2,000,000,000 cases of 2 units caps to 2,147,483,647.
    const qint64 units = qint64(quantity) * tpl.caseSize();
    const int unitsShipped = int(std::min<qint64>(units, std::numeric_limits<int>::max()));
    m_firstSerial->setText(start.firstSerial);
    // An end serial is predicted only when the quantity would be accepted; otherwise the last
    // panel is left blank.
    m_lastSerial->setText(quantityRefusal(start, unitsShipped) == QuantityRefusal::None
                              ? shipmentEndSerial(m_dm.connection(), tpl, start, unitsShipped)
                              : QString());
    // repaint() draws the predicted serials right away, before the shipment blocks under the wait
    // cursor.
    m_firstSerial->repaint();
    m_lastSerial->repaint();

    // The shipment checks the template and the quantity itself and says why it refuses.
    ShipmentOutcome outcome;
    {
        WaitCursor wait;
        outcome = shipManualOrder(m_dm, *m_ctx.prompter, detailLog(), m_dm.dealers().currentKey(),
                                  tpl.templateId, unitsShipped, supportPhone());
    }
    if (outcome.refused) {
        refused(tpl, start, quantity, unitsShipped);
        return;
    }
    // A shipment of 0 clears both panels; otherwise they show the serials that were actually
    // assigned.
    if (outcome.quantity > 0) {
        m_firstSerial->setText(outcome.firstSerial);
        m_lastSerial->setText(outcome.lastSerial);
    } else {
        clearSerials();
    }
    // The next shipment starts further on.
    templateSelected();
}

// After a refusal the clerk corrects where it applies: another template, or a
// quantity set back within 1 and the limit.
void AssignInventoryDialog::refused(const ShippingTemplate& tpl, const ShipmentStart& start, int quantity,
                                    int units)
{
    m_lastSerial->clear();
    // When the template itself can't be shipped, focus goes back to the list and the quantity is
    // left alone.
    if (!tpl.shippable()) {
        m_templates->setFocus();
        return;
    }
    switch (quantityRefusal(start, units)) {
    case QuantityRefusal::OutOfRange:
    case QuantityRefusal::ItemInTheWay:
        // A quantity below 1 goes back to 1; anything else goes back to the current limit.
        m_quantity->setValue(quantity < 1 ? 1 : quantityLimit());
        m_quantity->setFocus();
        m_quantity->selectAll();
        break;
    case QuantityRefusal::NoStock:
    case QuantityRefusal::None:
        break;
    }
}

QString AssignInventoryDialog::supportPhone() const
{
    // Without site settings, the default support phone is used.
    return m_ctx.site ? m_ctx.site->supportPhone() : SiteSettings::defaultSupportPhone();
}

void AssignInventoryDialog::purchaseOrders()
{
    // Switching to All rereads the list through the buttonToggled connection before the
    // purchase-order command runs.
    chooseView(InventoryView::All);
    if (m_commands)
        m_commands->run(Command::PurchaseOrders, *m_ctx.prompter);
    else
        m_ctx.prompter->information(CommandRegistry::notAvailableText());
    // The dealer choice is read again after the command returns.
    m_dealer->reload();
}

bool AssignInventoryDialog::event(QEvent* event)
{
    // Templates may have changed on another screen meanwhile.
    if (event->type() == QEvent::WindowActivate)
        reportFailures([this] { rereadTemplates(); });
    return QDialog::event(event);
}

bool AssignInventoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the list clears the serials; the window coming back does not.
    if (watched == m_templates && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus that comes back when the window is activated or a popup closes keeps the serials
        // on show.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            clearSerials();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dv
