#include "repair/screens/purge_inventory_dialog.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/clock.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "repair/purge.h"
#include "repair/safety_copy.h"
#include "shell/wait_cursor.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace dv {

PurgeInventoryDialog::PurgeInventoryDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_date(new QDateEdit(this)), m_opened(Clock::currentDateTime())
{
    setWindowTitle(QStringLiteral("Purge inventory"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Purge all unavailable inventory received before:"), this));
    m_date->setCalendarPopup(true);
    m_date->setDate(defaultPurgeDate(m_opened).date());
    layout->addWidget(m_date);
    auto* execute = new QPushButton(QStringLiteral("Execute"), this);
    layout->addWidget(execute);
    connect(execute, &QPushButton::clicked, this, &PurgeInventoryDialog::execute);
}

void PurgeInventoryDialog::execute()
{
    setEnabled(false);
    {
        WaitCursor wait;
        // The date picked, at the time of day the screen opened.
        purgeInventory(m_ctx.dataModule->connection(), QDateTime(m_date->date(), m_opened.time()));
    }
    m_ctx.prompter->information(QStringLiteral("Inventory Purge Complete"));
    accept();
}

void runPurgeCommand(AppContext& ctx, QWidget* parent)
{
    if (!ctx.prompter->confirmOk(QStringLiteral("Would you like to begin purge process now?")))
        return;
    DataModule& dm = *ctx.dataModule;
    const bool wasOpen = dm.series().isOpen();
    // The tables open again however the purge ends.
    const auto reopen = qScopeGuard([&] {
        if (wasOpen) {
            dm.openDealerTables();
            dm.openInventoryTables();
        }
    });
    {
        WaitCursor wait;
        clearTemporaryFiles(ctx.environment->temporaryFolder());
        if (wasOpen) {
            dm.closeInventoryTables();
            dm.closeDealerTables();
        }
        makeSafetyCopy(dm.connection().path(), ctx.environment->dataFolder() + QStringLiteral("Repair/"));
        const RecountStamp stamp{Clock::currentDateTime().date(), dm.clerk()};
        recountGroups(dm.connection(), stamp);
        recountSeries(dm.connection(), stamp);
    }
    PurgeInventoryDialog(ctx, parent).exec();
}

} // namespace dv
