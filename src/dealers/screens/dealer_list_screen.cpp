/*
 * Shows the Dealers list dialog: a dealer grid over a contact grid, with Edit/New, Help and Exit
 * buttons. The dealer grid reads the dealers table through a ViewModel owned by this dialog. The
 * contact grid uses the data module's contacts model. Edit/New or a double click on a dealer opens
 * Dealer Edit modally.
 */
#include "dealers/screens/dealer_list_screen.h"

#include "core/app_context.h"
#include "database/data_module.h"
#include "dealers/screens/dealer_edit_screen.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace dv {

namespace {

// The dealer grid's columns and the characters each shows.
const QStringList kDealerColumns{field::Name, field::Phone,   field::PhoneFax,
                                 field::City, field::ZEBCode, field::DMVLicense};
// One width per entry of kDealerColumns, in the same order, so the two lists must stay the same
// length.
const QList<int> kDealerWidths{35, 15, 15, 20, 9, 11};
// The contact grid shows the contact view's own columns: name, title, phone, ext, FAX, e-mail.
const QList<int> kContactWidths{25, 20, 15, 5, 15, 30};

} // namespace

DealerListScreen::DealerListScreen(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx),
      m_dealerModel(std::make_unique<ViewModel>(ctx.dataModule->dealers(), kDealerColumns))
{
    setWindowTitle(QStringLiteral("Dealers"));
    removeBorderIcons(this);

    m_dealers = new ViewGrid(*m_dealerModel, kDealerWidths);
    m_contacts = new ViewGrid(ctx.dataModule->contactsModel(), kContactWidths);
    m_dealers->setStatusTip(QStringLiteral("Double click a dealer to edit it"));
    m_contacts->setStatusTip(QStringLiteral("Contact people of the dealer"));
    m_edit = makeButton(QStringLiteral("&Edit/New"), QStringLiteral("Edit/Add Dealers and Contacts"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());

    auto* grids = new QVBoxLayout;
    grids->addWidget(m_dealers, 3);
    grids->addWidget(m_contacts, 1);
    layOutDialog(this, grids, {m_edit, m_help, m_exit}, m_status);

    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::List, {.exit = m_exit}, m_status,
                             helpTopic, m_help);

    connectCommand(m_edit, &QPushButton::clicked, this, &DealerListScreen::editDealer);
    connectCommand(m_dealers, &QTableView::doubleClicked, this, &DealerListScreen::editDealer);
    m_dealers->setFocus();
    // Wide enough for every column of both grids.
    const int columns =
        std::max(m_dealers->horizontalHeader()->length(), m_contacts->horizontalHeader()->length());
    resize(sizeHint().expandedTo(QSize(columns + 40, 520)));
}

DealerListScreen::~DealerListScreen() = default;

void DealerListScreen::editDealer()
{
    // Modal: this returns only when Dealer Edit closes. Both the button and a double click on a
    // dealer reach it.
    DealerEditScreen(m_ctx, this).exec();
}

} // namespace dv
