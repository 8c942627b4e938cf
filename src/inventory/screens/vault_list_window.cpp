/*
 * Shows three linked grids, templates, series and items, each over a cursor of the data module,
 * and commands that act on the current row of those cursors or on the selected items. Retired
 * templates are hidden while the window lives; showRetired brings them back once, on an accepted
 * close or on destruction, with m_retiredHidden making the second call do nothing. updateButtons
 * enables each command from the cursors' current rows, the item selection and the search text, and
 * runs again on every change of those. Search finds a serial among the receiving templates, moves
 * the three cursors onto it and opens the item's history.
 */
#include "inventory/screens/vault_list_window.h"

#include "core/app_context.h"
#include "core/command_registry.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "inventory/history_report.h"
#include "inventory/receiving.h"
#include "inventory/screens/inventory_change_dialog.h"
#include "inventory/screens/item_history_dialog.h"
#include "inventory/screens/new_vault_inventory_dialog.h"
#include "inventory/vault_commands.h"
#include "inventory/vault_search.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"
#include "shell/wait_cursor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace dv {

namespace {

// Bold caption used above each grid; listCaption is also used to measure that caption's height in
// layOut().
QLabel* listCaption(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

VaultListWindow::VaultListWindow(AppContext& ctx, TemplateScreen templateScreen, QWidget* parent)
    : DocumentWindow(parent), m_ctx(ctx), m_dm(*ctx.dataModule), m_templateScreen(std::move(templateScreen))
{
    setWindowTitle(QStringLiteral("Vault Inventory List"));
    m_dm.hideRetiredTemplates();
    // The flag pairs with the hide above so showRetired undoes it exactly once.
    m_retiredHidden = true;
    buildControls();
    layOut();

    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::List, {.exit = m_exit}, m_status,
                             helpTopic, m_help);

    // Connecting after the controls exist, then calling updateButtons, gives the buttons their
    // first state before any change arrives.
    connectControls();
    updateButtons();
}

VaultListWindow::~VaultListWindow()
{
    showRetired();
}

void VaultListWindow::buildControls()
{
    // The template grid shows the description field taken from the cursor and a Retired column
    // built here.
    auto* templateModel = new ViewModel(
        m_dm.templates(),
        QList<ViewField>{*m_dm.templates().field(field::IvDescription),
                         ViewField{field::IvRetired, QStringLiteral("Retired"), false, true, 1, {}}},
        this);
    m_templates = new ViewGrid(*templateModel, {30, 7}, ViewGrid::Follow::AfterPendingEvents);
    m_series = new ViewGrid(m_dm.seriesModel(), {10, 10, 6, 6}, ViewGrid::Follow::AfterPendingEvents);
    m_items = new ViewGrid(m_dm.itemsModel(), {10, 11}, ViewGrid::Follow::AfterPendingEvents);
    // Extended selection lets Update Detail change several items at once.
    m_items->setSelectionMode(QAbstractItemView::ExtendedSelection);

    addButton(QStringLiteral("Type of Inventory"), QStringLiteral("Type of Inventory Provided by RAV"),
              &VaultListWindow::typeOfInventory);
    m_masterTotal = addButton(QStringLiteral("Master Vault Inventory"),
                              QStringLiteral("Shows Batches Currently under Inventory Control"),
                              &VaultListWindow::masterTotal);
    m_detail = addButton(QStringLiteral("Detail"), QStringLiteral("Click to display history"),
                         &VaultListWindow::showHistory);
    addButton(QStringLiteral("&Receive"), QStringLiteral("Enter a New Batch"), &VaultListWindow::receive);
    m_delete = addButton(QStringLiteral("&Delete"), QStringLiteral("Delete Selected Batch"),
                         &VaultListWindow::deleteSeries);
    m_return = addButton(QStringLiteral("Re&turn"), QStringLiteral("Return available items to RAV"),
                         &VaultListWindow::returnSeries);
    m_searchText = new QLineEdit;
    entry::upperCase(m_searchText, kSerialWidth);
    m_searchText->setStatusTip(QStringLiteral("Enter inventory serial number to search for"));
    m_searchText->setToolTip(m_searchText->statusTip());
    m_search = addButton(QStringLiteral("&Search"), QStringLiteral("Search for serial number"),
                         &VaultListWindow::search);
    m_update = addButton(QStringLiteral("&Update Detail"),
                         QStringLiteral("Change status in between available to Shipped or On-Hand"),
                         &VaultListWindow::updateDetail);
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help Information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
}

QPushButton* VaultListWindow::addButton(const QString& caption, const QString& hint,
                                        void (VaultListWindow::*command)())
{
    QPushButton* button = makeButton(caption, hint);
    // Every button gets the width of the longest caption plus 24 pixels, so the button column is
    // one even width.
    button->setMinimumWidth(
        button->fontMetrics().horizontalAdvance(QStringLiteral("Master Vault Inventory")) + 24);
    connectCommand(button, &QPushButton::clicked, this, command);
    // m_buttons keeps the order of creation, which is the order of the button column.
    m_buttons.append(button);
    return button;
}

void VaultListWindow::layOut()
{
    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(8);
    lists->setVerticalSpacing(4);
    lists->addWidget(listCaption(QStringLiteral("Inventory")), 0, 0);
    lists->addWidget(listCaption(QStringLiteral("Master")), 0, 1);
    lists->addWidget(listCaption(QStringLiteral("Detail")), 0, 2);
    lists->addWidget(m_templates, 1, 0);
    lists->addWidget(m_series, 1, 1);
    lists->addWidget(m_items, 1, 2);
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 3);
    lists->setColumnStretch(2, 2);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    // The buttons start level with the grids, below the captions: a caption measured and let go.
    const std::unique_ptr<QLabel> caption(listCaption(QString()));
    buttons->addSpacing(caption->sizeHint().height() + 4);
    for (QPushButton* button : std::as_const(m_buttons)) {
        // The search field sits directly above the Search button.
        if (button == m_search)
            buttons->addWidget(m_searchText);
        buttons->addWidget(button);
    }
    layOutFrame(lists, buttons, {m_help, m_exit, m_buttons.first()}, m_status, 520);
}

void VaultListWindow::connectControls()
{
    connectCommand(m_items, &QAbstractItemView::doubleClicked, this, &VaultListWindow::showHistory);
    // Selection changes decide whether Update Detail is enabled.
    connectCommand(m_items->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &VaultListWindow::updateButtons);
    // A reset of the items model also changes what is selected, so the buttons are checked again.
    connectCommand(&m_items->viewModel(), &QAbstractItemModel::modelReset, this,
                   &VaultListWindow::updateButtons);
    connectCommand(m_searchText, &QLineEdit::textChanged, this, &VaultListWindow::updateButtons);
    // Each cursor moving to another row, or to none, re-evaluates the buttons.
    for (TableCursor* view : {&m_dm.templates(), &m_dm.series(), &m_dm.items()})
        connectCommand(view, &TableCursor::currentChanged, this, &VaultListWindow::updateButtons);
}

void VaultListWindow::updateButtons()
{
    // The commands on a template, a series or an item wait until there is one.
    m_masterTotal->setEnabled(m_dm.templates().hasCurrent());
    m_delete->setEnabled(m_dm.series().hasCurrent());
    m_return->setEnabled(m_dm.series().hasCurrent());
    m_detail->setEnabled(m_dm.items().hasCurrent());
    m_search->setEnabled(!m_searchText->text().isEmpty());
    m_update->setEnabled(m_items->selectionModel()->hasSelection());
}

QString VaultListWindow::currentDescription() const
{
    return m_dm.templates().value(field::IvDescription).toString();
}

void VaultListWindow::typeOfInventory()
{
    // Without a template screen the command only tells the clerk it is not available.
    if (!m_templateScreen) {
        m_ctx.prompter->information(CommandRegistry::notAvailableText());
        return;
    }
    // The current template key is kept so the same row can be found again after the templates are
    // read again; a key of 0 is not looked up.
    const int current = m_dm.templates().currentKey();
    m_ctx.errors->run([&] { m_templateScreen(this); });
    // The templates may have changed: read them again, retired ones hidden.
    m_dm.hideRetiredTemplates();
    if (current != 0)
        m_dm.templates().locate(current);
}

void VaultListWindow::masterTotal()
{
    m_ctx.errors->run([this] {
        showMasterTotal(m_dm.connection(), *m_ctx.prompter, m_dm.templates().currentKey(),
                        currentDescription());
    });
}

void VaultListWindow::showHistory()
{
    showCurrentItemHistory(m_ctx, currentDescription(), this);
}

void VaultListWindow::receive()
{
    {
        NewVaultInventoryDialog form(m_ctx, this);
        form.exec();
    }
    // The receive dialog is gone before the items are read again.
    rereadItems();
}

void VaultListWindow::deleteSeries()
{
    WaitCursor wait;
    // The dv:: qualifier is needed: an unqualified deleteSeries here would name this member
    // function.
    m_ctx.errors->run([this] { dv::deleteSeries(m_dm, *m_ctx.prompter, m_dm.series().currentKey()); });
}

void VaultListWindow::returnSeries()
{
    WaitCursor wait;
    m_ctx.errors->run([this] { dv::returnSeries(m_dm, *m_ctx.prompter, m_dm.series().currentKey()); });
    // Items are read again after a return so their new status shows.
    rereadItems();
}

void VaultListWindow::search()
{
    const QString serial = m_searchText->text();
    if (serial.isEmpty())
        return;
    VaultSearchResult found;
    m_ctx.errors->run([&] {
        QList<int> templates;
        // Only the receiving templates from the template cursor are searched.
        for (const ReceivingTemplate& tpl : receivingTemplates(m_dm.templates()))
            templates.append(tpl.id);
        found = searchVault(m_dm.connection(), templates, serial);
    });
    // When no item has the serial, the clerk sees "Can't find " and the serial, for example "Can't
    // find X123".
    if (!found.anyItem) {
        m_ctx.prompter->information(QStringLiteral("Can't find ") + serial);
        return;
    }
    // A template id of 0 leaves the template cursor where it is.
    if (found.templateId != 0)
        m_dm.templates().locate(found.templateId);
    // An item found but not matched fully only moves the template; the series, the item and the
    // history are left alone.
    if (!found.found)
        return;
    // Series then item: the item is looked up after its series is current, and showHistory then
    // opens the history of that item.
    m_dm.series().locate(found.masterId);
    m_dm.items().locate(found.detailId);
    showHistory();
}

void VaultListWindow::updateDetail()
{
    // The keys of every selected item row, not only the current one.
    const QList<int> selected = m_items->selectedKeys();
    if (selected.isEmpty())
        return;
    QString status;
    {
        // The block destroys the change dialog before the update runs.
        InventoryChangeDialog change(m_ctx, this);
        if (change.exec() != QDialog::Accepted)
            return;
        status = change.newStatus();
    }
    WaitCursor wait;
    DetailUpdate update;
    m_ctx.errors->run([&] { update = dv::updateDetail(m_dm, m_dm.series().currentKey(), selected, status); });
    // A non-empty refusal from updateDetail is shown as a warning, and the focus stays where it
    // was.
    if (!update.refusal.isEmpty()) {
        m_ctx.prompter->warning(update.refusal);
        return;
    }
    // After a successful update the focus goes to the series grid.
    m_series->setFocus();
}

void VaultListWindow::rereadItems()
{
    m_dm.items().reread();
}

void VaultListWindow::showRetired()
{
    // A second call, from the destructor after an accepted close, does nothing.
    if (!m_retiredHidden)
        return;
    m_retiredHidden = false;
    m_dm.showRetiredTemplates();
}

void VaultListWindow::showEvent(QShowEvent* event)
{
    DocumentWindow::showEvent(event);
    // Enter in the search field searches: installed after the conventions (which
    // install themselves again on showing), so that it comes first.
    m_searchText->installEventFilter(this);
}

void VaultListWindow::closeEvent(QCloseEvent* event)
{
    DocumentWindow::closeEvent(event);
    // The retired templates come back only when the close goes ahead; reportFailures keeps a
    // failure inside this event handler from going further.
    if (event->isAccepted())
        reportFailures([this] { showRetired(); });
}

bool VaultListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchText && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter with an empty field is passed on to the base filter like any other key.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_searchText->text().isEmpty()) {
            reportFailures([this] { search(); });
            // Returning true consumes the key, so neither the line edit nor the window acts on it
            // a second time.
            return true;
        }
    }
    return DocumentWindow::eventFilter(watched, event);
}

} // namespace dv
