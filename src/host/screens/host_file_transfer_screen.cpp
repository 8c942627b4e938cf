/*
 * Builds the modal transfer dialog around a HostFileTransfer that holds the state. Its observer
 * calls showState to refresh the lists, bar and status line. The transfer work runs through
 * runInBackground, with showBytes as the callback that moves the bar within the current file.
 * m_control is shared with the HostLink built in getAll and carries the cancel flag and byte
 * counts. getAll disables the other buttons until it returns, and done refuses to close meanwhile.
 * Two free functions show the waiting-batch warning at sign-in and open the screen.
 */
#include "host/screens/host_file_transfer_screen.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/error_handler.h"
#include "core/help_library.h"
#include "core/prompter.h"
#include "core/site_settings.h"
#include "database/data_module.h"
#include "host/background_work.h"
#include "host/host_file_refusals.h"
#include "host/host_link_settings.h"
#include "host/screens/host_properties_dialog.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/wait_cursor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

namespace {

constexpr int kHelpTopic = 478;
// The bar counts each file in this many steps, so that it moves during a long transfer.
constexpr int kStepsPerFile = 100;

// The lists only show names; nothing in them can be selected.
QListWidget* makeFileList()
{
    auto* list = new QListWidget;
    list->setMinimumSize(180, 200);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    return list;
}

QVBoxLayout* captioned(const QString& caption, QWidget* widget)
{
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(caption);
    label->setBuddy(widget);
    column->addWidget(label);
    column->addWidget(widget);
    return column;
}

// When the names and their order are unchanged the list is left untouched, so repeated observer
// calls during a transfer do not rebuild it.
void showNames(QListWidget* list, const QStringList& names)
{
    if (list->count() == names.size()) {
        bool same = true;
        for (int i = 0; same && i < names.size(); ++i)
            same = list->item(i)->text() == names.at(i);
        if (same)
            return;
    }
    list->clear();
    list->addItems(names);
}

} // namespace

// m_transfer is built in the initialiser list from the context's data module, prompter and
// folders.
HostFileTransferScreen::HostFileTransferScreen(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_transfer(*ctx.dataModule, *ctx.prompter,
                                              ctx.environment->reportsFolder(), ctx.environment->logsFolder())
{
    setWindowTitle(QStringLiteral("ZEB Host File Transfer"));
    removeBorderIcons(this);

    m_properties = makeButton(QStringLiteral("&Properties"),
                              QStringLiteral("Click to configure communication settings"));
    auto* access = new QGroupBox(QStringLiteral("Secure Internet Access"));
    auto* accessLayout = new QHBoxLayout(access);
    accessLayout->addWidget(m_properties);

    m_getAll = makeButton(QStringLiteral("&Get All"),
                          QStringLiteral("Send shipments and receive every file the host holds"));
    m_help = makeButton(QStringLiteral("Help"), QString());
    m_cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("Stop the transfer that is running"));
    // Cancel is enabled only while a Get All runs; setBusy flips it.
    m_cancel->setEnabled(false);
    m_close = new QToolButton;
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_close->setIconSize(QSize(24, 24));
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setStatusTip(QStringLiteral("Close"));
    m_updateDealers = makeButton(QStringLiteral("Update Dealer Info."), QString());
    QFont bold = m_updateDealers->font();
    bold.setBold(true);
    m_updateDealers->setFont(bold);
    m_updateDealers->setVisible(false); // not offered to the clerk
    m_updateDealers->setEnabled(false);

    m_available = makeFileList();
    m_received = makeFileList();
    m_progress = new QProgressBar;
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    // The range is replaced by showState once the transfer reports its file count.
    m_progress->setRange(0, 100);
    m_status = makeStatusLine(QString());
    // A refused batch that waits for the host's corrected one, with the next step.
    m_waitingBatch = new QLabel;
    m_waitingBatch->setWordWrap(true);
    m_waitingBatch->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));

    auto* top = new QHBoxLayout;
    top->addWidget(access);
    top->addStretch();
    top->addWidget(m_getAll);
    top->addWidget(m_cancel);
    top->addWidget(m_help);
    top->addWidget(m_close);
    top->addWidget(m_updateDealers);
    auto* lists = new QHBoxLayout;
    lists->addLayout(captioned(QStringLiteral("Files Available"), m_available));
    lists->addLayout(captioned(QStringLiteral("Files Received"), m_received));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists);
    layout->addWidget(m_progress);
    layout->addWidget(m_waitingBatch);
    layout->addWidget(m_status);

    // No exit button is passed, and Enter is kept from moving focus between fields.
    auto* conventions = ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog,
                                                 {.exit = nullptr}, m_status, kHelpTopic, m_help);
    conventions->setEnterMovesFocus(false);

    connectCommand(m_properties, &QPushButton::clicked, this, &HostFileTransferScreen::showProperties);
    connectCommand(m_getAll, &QPushButton::clicked, this, &HostFileTransferScreen::getAll);
    // This only sets the flag; the HostLink built in getAll holds m_control's address, which is
    // how the running transfer sees it.
    connectCommand(m_cancel, &QPushButton::clicked, this, [this] { m_control.cancelled = true; });
    connectCommand(m_close, &QToolButton::clicked, this, &QDialog::reject);

    if (ctx.site)
        m_transfer.setSupportPhone(ctx.site->supportPhone());
    m_transfer.setErrorLog(ctx.errorLog);
    m_transfer.setObserver([this] { showState(); });
    m_transfer.setTransferRunner(
        [this](const std::function<void()>& work) { runInBackground(work, [this] { showBytes(); }); });
    m_transfer.open();
    showWaitingBatch();
    // The width is fixed once here; the height is recomputed in showWaitingBatch as the notice
    // line appears or hides.
    setFixedWidth(sizeHint().width());
}

HostFileTransferScreen::~HostFileTransferScreen() = default;

void HostFileTransferScreen::showState()
{
    showNames(m_available, m_transfer.filesAvailable());
    showNames(m_received, m_transfer.filesReceived());
    m_available->setEnabled(!m_transfer.isTransferring());
    // The max keeps the maximum above zero with no files. With 3 files it is 300, and position 2
    // puts the bar at 200.
    m_progress->setMaximum(std::max(1, m_transfer.progressMaximum()) * kStepsPerFile);
    m_progress->setValue(m_transfer.progressPosition() * kStepsPerFile);
    m_status->setText(m_transfer.status());
}

void HostFileTransferScreen::showWaitingBatch()
{
    const QString notice = m_transfer.waitingBatchNotice();
    m_waitingBatch->setText(notice);
    m_waitingBatch->setVisible(!notice.isEmpty());
    // The notice line can appear or vanish, so the fixed height is taken again from the layout.
    setFixedHeight(sizeHint().height());
}

void HostFileTransferScreen::showBytes()
{
    const qint64 total = m_control.bytesTotal;
    // A total of zero or less means the size is unknown; returning here also avoids dividing by
    // zero.
    if (total <= 0)
        return;
    // With 50 of 200 bytes done, part is 25. It is capped at 99, so the bar never reaches the next
    // file's step before progressPosition advances. At position 1 of 3 files the bar shows 125 of
    // 300.
    const int part = int(std::min<qint64>(kStepsPerFile - 1, m_control.bytesDone * kStepsPerFile / total));
    m_progress->setValue(
        std::min(m_progress->maximum(), m_transfer.progressPosition() * kStepsPerFile + part));
}

void HostFileTransferScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget* w : {static_cast<QWidget*>(m_getAll), static_cast<QWidget*>(m_properties),
                       static_cast<QWidget*>(m_help), static_cast<QWidget*>(m_close)})
        w->setEnabled(!busy);
    m_cancel->setEnabled(busy);
}

void HostFileTransferScreen::getAll()
{
    // This guards against a second start while one is already running.
    if (m_busy)
        return;
    setBusy(true);
    // Clears a cancel left over from the previous run.
    m_control.cancelled = false;
    WaitCursor wait;
    m_ctx.errors->run([this] {
        HostLinkSettingsStore store(*m_ctx.site, keyringWanted());
        HostLink link(store.load(), &m_control);
        try {
            m_transfer.getAll(link);
        } catch (const HostLinkError& e) {
            // Only a cancellation is shown as a status text; any other link error goes on to
            // errors->run, which reports it.
            if (e.cause() != HostLinkError::Cause::Cancelled)
                throw;
            m_status->setText(transfer_status::cancelled);
        }
    });
    // Refreshed after every run, because the run may have refused a batch or applied a waiting
    // one.
    showWaitingBatch();
    setBusy(false);
}

void HostFileTransferScreen::showProperties()
{
    HostPropertiesDialog(m_ctx, this).exec();
}

void HostFileTransferScreen::done(int result)
{
    if (m_busy)
        return; // the buttons that close are disabled during a Get All; so is Escape
    QDialog::done(result);
}

void HostFileTransferScreen::closeEvent(QCloseEvent* event)
{
    // The window's own close is turned into reject, so it passes through done and is refused while
    // busy.
    event->ignore();
    reject();
}

void showWaitingBatchAtSignIn(AppContext& ctx)
{
    const std::optional<HostFileRefusal> waiting = waitingBatch(ctx.dataModule->connection());
    if (waiting)
        ctx.prompter->warning(waitingBatchText(*waiting, ctx.site ? ctx.site->supportPhone()
                                                                  : SiteSettings::defaultSupportPhone()));
}

void openHostFileTransfer(AppContext& ctx, QWidget* parent)
{
    std::unique_ptr<HostFileTransferScreen> screen;
    // errors->run returns false when construction throws, so the failure is reported and exec is
    // never reached.
    if (!ctx.errors->run([&] { screen = std::make_unique<HostFileTransferScreen>(ctx, parent); }))
        return;
    screen->exec();
}

} // namespace dv
