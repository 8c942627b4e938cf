/*
 * Shows the purge screen and runs the purge. runPurgeCommand asks first and keeps a PurgeSession
 * alive for as long as the dialog is open. The dialog lists the series and groups that listPurge
 * reports for the chosen cut-off, and refills both grids whenever the date changes. Execute locks
 * the inputs and runs purgeInventory under a wait cursor with an endless bar. It then refreshes
 * the lists and accepts, or on failure shows the error and rejects.
 */
#include "repair/screens/purge_inventory_dialog.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "repair/purge.h"
#include "repair/purge_session.h"
#include "shell/command_connection.h"
#include "shell/wait_cursor.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dv {

namespace {

QTableWidget* purgeGrid(const QString& nameHeading, QWidget* parent)
{
    auto* grid = new QTableWidget(0, 4, parent);
    grid->setHorizontalHeaderLabels({nameHeading, QStringLiteral("First Serial"),
                                     QStringLiteral("Last Serial"), QStringLiteral("Received")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    // The name takes the room the serials and dates leave; those fit their contents.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return grid;
}

void fill(QTableWidget& grid, const QList<PurgeRow>& rows)
{
    // Setting the row count first drops rows left over from a longer earlier listing. Each cell
    // then gets a new item, which replaces the old one.
    grid.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const PurgeRow& row = rows.at(r);
        const QStringList values{
            row.name, row.serialBeg, row.serialEnd,
            QDate::fromString(row.received, Qt::ISODate).toString(QStringLiteral("M/d/yyyy"))};
        for (int c = 0; c < values.size(); ++c)
            grid.setItem(r, c, new QTableWidgetItem(values.at(c)));
    }
}

} // namespace

// m_opened fixes the time of day that purgeDate adds to every date chosen while the screen is
// open.
PurgeInventoryDialog::PurgeInventoryDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_date(new QDateEdit(this)),
      m_execute(new QPushButton(QStringLiteral("Execute"), this)), m_running(new QProgressBar(this)),
      m_series(purgeGrid(QStringLiteral("Series"), this)),
      m_groups(purgeGrid(QStringLiteral("Dealer"), this)), m_opened(Clock::currentDateTime())
{
    setWindowTitle(QStringLiteral("Purge inventory"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Purge all unavailable inventory received before:"), this));
    m_date->setCalendarPopup(true);
    // The date is set before the dateChanged connection below is made, so no listing runs here;
    // the single first listing comes from the explicit call at the end.
    m_date->setDate(defaultPurgeDate(m_opened).date());
    top->addWidget(m_date);
    top->addWidget(m_execute);
    top->addStretch();
    layout->addLayout(top);
    // Runs while the purge deletes; a bar without an end.
    m_running->setRange(0, 0);
    m_running->hide();
    layout->addWidget(m_running);
    auto* grids = new QHBoxLayout;
    grids->addWidget(m_series);
    grids->addWidget(m_groups);
    layout->addLayout(grids, 1);
    resize(900, 420);
    connectCommand(m_execute, &QPushButton::clicked, this, &PurgeInventoryDialog::execute);
    connectCommand(m_date, &QDateEdit::dateChanged, this, &PurgeInventoryDialog::showListing);
    showListing();
}

QDateTime PurgeInventoryDialog::purgeDate() const
{
    // For example, a screen opened at 14:05 purges what was received before 14:05 on the date
    // shown.
    return QDateTime(m_date->date(), m_opened.time());
}

void PurgeInventoryDialog::showListing()
{
    const PurgeListing listing = listPurge(m_ctx.dataModule->connection(), purgeDate());
    fill(*m_series, listing.series);
    fill(*m_groups, listing.groups);
}

void PurgeInventoryDialog::execute()
{
    m_date->setEnabled(false);
    m_execute->setEnabled(false);
    m_running->show();
    // Lets the bar and the disabled controls paint before the purge blocks this thread. User input
    // stays queued, so nothing new can be clicked in the meantime.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        WaitCursor wait;
        purgeInventory(m_ctx.dataModule->connection(), purgeDate());
    } catch (const Error& e) {
        m_running->hide();
        m_ctx.prompter->error(e.message());
        // The screen closes rejected after an error, with its inputs still disabled.
        reject();
        return;
    }
    m_running->hide();
    // The grids are refreshed before the message, so they show what is left while it is up.
    showListing();
    m_ctx.prompter->information(QStringLiteral("Inventory Purge Complete"));
    accept();
}

void runPurgeCommand(AppContext& ctx, QWidget* parent)
{
    if (!ctx.prompter->confirmOk(QStringLiteral("Would you like to begin purge process now?")))
        return;
    // The wait cursor ends once the session is built. If the session throws, the error leaves this
    // function and the dialog never opens.
    const auto session = [&] {
        WaitCursor wait;
        return std::make_unique<PurgeSession>(*ctx.dataModule, ctx.environment->temporaryFolder(),
                                              ctx.environment->dataFolder() + QStringLiteral("Repair/"),
                                              Clock::currentDateTime().date());
    }();
    // session lives until this function returns, so the tables stay closed while the dialog runs
    // and reopen after it closes.
    PurgeInventoryDialog(ctx, parent).exec();
}

} // namespace dv
