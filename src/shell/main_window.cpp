#include "shell/main_window.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/automatic_backup.h"
#include "core/clock.h"
#include "core/config_keys.h"
#include "core/error_handler.h"
#include "core/product_texts.h"
#include "core/program_picture.h"
#include "core/prompter.h"
#include "shell/about_dialog.h"
#include "shell/command_connection.h"
#include "shell/help_window.h"
#include "shell/logon_dialog.h"
#include "shell/password_dialog.h"
#include "shell/pending_sign_out.h"
#include "shell/wait_cursor.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace dv {

namespace {

const char* const kHelpTopic = "helpTopic";

// A status-bar panel. `width` is the panel's width at the classic 8-point dialog
// font; it grows to fit `sample` in the font in use, so time and date are never cut.
QLabel* makePanel(const QString& designText, int width, const QString& sample = QString())
{
    auto* panel = new QLabel(designText);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setContentsMargins(3, 0, 3, 0);
    if (width > 0) {
        const int fitted =
            panel->fontMetrics().horizontalAdvance(sample.isEmpty() ? designText : sample) + 14;
        panel->setFixedWidth(qMax(width, fitted));
        panel->setAlignment(Qt::AlignCenter);
    }
    return panel;
}

// Sets a flag for the lifetime of the object.
class FlagGuard
{
public:
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

MainWindow::MainWindow(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_mdi(new QMdiArea)
{
    setWindowTitle(caption());
    setWindowIcon(QIcon(programPicture(64)));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);
    buildMenus();
    buildStatusBar();

    m_askUserId = [this] {
        LogonDialog form(*m_ctx.prompter, this);
        return form.exec() == QDialog::Accepted ? form.userId() : QString();
    };
    m_askPassword = [this] { return askForPassword(m_ctx, this); };
    m_pendingSignOut = new PendingSignOut({.documents =
                                               [this] {
                                                   const QList<QMdiSubWindow*> windows =
                                                       m_mdi->subWindowList();
                                                   return QList<QWidget*>(windows.begin(), windows.end());
                                               },
                                           .busy = [this] { return m_backupRunning; },
                                           .signOut = [this] { signOut(); }},
                                          this);

    connectCommand(&m_clock, &QTimer::timeout, this, &MainWindow::clockTick);
    m_clock.start(1000);
    clockTick();
    setMenuItems();
}

MainWindow::~MainWindow()
{
    // The document windows go with the frame; they must not report back to it then.
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    for (QMdiSubWindow* window : windows)
        window->disconnect(this);
}

void MainWindow::buildMenus()
{
    QMenu* menu = nullptr;
    QMenu* subMenu = nullptr;
    QAction* last = nullptr;
    for (const MenuEntry& entry : mainMenuTable()) {
        if (entry.depth == 0) {
            menu = menuBar()->addMenu(entry.caption);
            menu->menuAction()->setProperty(kHelpTopic, entry.helpTopic);
            m_menus.append(menu);
            continue;
        }
        if (entry.depth == 2 && !subMenu) {
            // The item above opens a sub-menu: turn it into one.
            subMenu = new QMenu(last->text(), menu);
            subMenu->menuAction()->setStatusTip(last->statusTip());
            menu->insertMenu(last, subMenu);
            menu->removeAction(last);
            delete last;
        } else if (entry.depth == 1) {
            subMenu = nullptr;
        }
        QMenu* target = entry.depth == 2 ? subMenu : menu;
        if (entry.isSeparator()) {
            target->addSeparator();
            continue;
        }
        last = target->addAction(entry.caption);
        last->setStatusTip(entry.hint);
        last->setProperty(kHelpTopic, entry.helpTopic);
        if (!entry.shortcut.isEmpty())
            last->setShortcut(QKeySequence(entry.shortcut));
        if (entry.alwaysDisabled)
            last->setEnabled(false);
        if (entry.command != Command::None) {
            m_actions.insert(int(entry.command), last);
            const Command command = entry.command;
            connectCommand(last, &QAction::triggered, this, [this, command] { runCommand(command); });
        }
    }
}

void MainWindow::buildStatusBar()
{
    const QString widestTime = QStringLiteral("00:00:00 PM");
    const QString widestDate = QLocale().toString(QDate(2026, 12, 28), QLocale::ShortFormat);
    m_panels = {makePanel(QStringLiteral("Clerk"), 50, QStringLiteral("ABCDEFGH")),
                makePanel(QStringLiteral("Hint Help"), 0), makePanel(QStringLiteral("Time"), 70, widestTime),
                makePanel(QStringLiteral("Date"), 70, widestDate)};
    statusBar()->setSizeGripEnabled(false);
    for (int i = 0; i < m_panels.size(); ++i)
        statusBar()->addWidget(m_panels.at(i), i == 1 ? 1 : 0);
}

int MainWindow::helpTopicOf(const QAction* action)
{
    return action->property(kHelpTopic).toInt();
}

void MainWindow::registerDocumentWindow(int kind, DocumentFactory factory)
{
    m_factories.insert(kind, std::move(factory));
}

void MainWindow::setMenuItems()
{
    const QString clerk = config_keys::userId(*m_ctx.config);
    const bool signedIn = !clerk.isEmpty();
    for (int i = 1; i + 1 < m_menus.size(); ++i)
        m_menus.at(i)->menuAction()->setEnabled(signedIn);
    action(Command::LogIn)->setEnabled(!signedIn);
    action(Command::LogOut)->setEnabled(signedIn);
    m_panels.at(0)->setText(clerk);
    m_sessionText = signedIn ? logOutText() : logInText();
    m_panels.at(1)->setText(m_sessionText);
}

void MainWindow::showHint(const QString& hint)
{
    m_panels.at(1)->setText(hint.isEmpty() ? m_sessionText : hint);
}

QMdiSubWindow* MainWindow::openChildWindow(int kind)
{
    QMdiSubWindow* window = m_openWindows.value(kind);
    if (!window) {
        const DocumentFactory factory = m_factories.value(kind);
        if (!factory) {
            m_ctx.prompter->information(CommandRegistry::notAvailableText());
            return nullptr;
        }
        QWidget* document = factory();
        const QSize size = document->testAttribute(Qt::WA_Resized) ? document->size() : document->sizeHint();
        window = m_mdi->addSubWindow(document);
        window->setAttribute(Qt::WA_DeleteOnClose);
        QSize wanted = window->sizeHint().expandedTo(size).expandedTo(QSize(480, 320));
        // Never larger than the area around it: on a small screen its grids scroll instead.
        if (m_mdi->isVisible())
            wanted = wanted.boundedTo(m_mdi->viewport()->size());
        window->resize(wanted);
        m_openWindows.insert(kind, window);
        connectCommand(window, &QObject::destroyed, this, [this, kind, window] {
            if (m_openWindows.value(kind) == window)
                childClosed(kind);
        });
    }
    window->showNormal();
    m_mdi->setActiveSubWindow(window);
    return window;
}

void MainWindow::childClosed(int kind)
{
    m_openWindows.remove(kind);
}

void MainWindow::signIn()
{
    if (!action(Command::LogIn)->isEnabled())
        return;
    const QString userId = m_askUserId();
    if (userId.isEmpty())
        return;
    config_keys::setUserId(*m_ctx.config, userId);
    {
        WaitCursor wait;
        if (!openSessionTables())
            return;
        // The notice of a refused host batch, the host transfer and the shipped/on-hand
        // report of every dealer follow each sign-in once their screens exist.
        m_commands.runIfRegistered(Command::SignInHostNotice);
        m_commands.runIfRegistered(Command::HostTransfer);
        m_commands.runIfRegistered(Command::SignInDealerReport);
    }
    QCoreApplication::processEvents();
}

bool MainWindow::openSessionTables()
{
    const bool opened = m_ctx.tables->openDealerTables() && m_ctx.tables->openInventoryTables();
    // The menus follow the stored clerk, so that closing after a failure signs the
    // clerk out again and the next start does not find a session without tables.
    setMenuItems();
    if (!opened) {
        m_ctx.prompter->error(QStringLiteral("Error Opening Data Tables"));
        close();
    }
    return opened;
}

void MainWindow::resumeSession()
{
    WaitCursor wait;
    openSessionTables();
}

bool MainWindow::closeDocumentWindows()
{
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (!(*it)->close())
            return false;
    }
    m_openWindows.clear();
    return true;
}

bool MainWindow::signOut()
{
    if (!action(Command::LogOut)->isEnabled())
        return true;
    // A window that keeps unsaved changes keeps the session open: its tables must
    // stay open under it.
    if (!closeDocumentWindows())
        return false;
    m_pendingSignOut->drop();
    config_keys::setUserId(*m_ctx.config, QString());
    setMenuItems();
    m_ctx.tables->closeDealerTables();
    m_ctx.tables->closeInventoryTables();
    return true;
}

bool MainWindow::runWithClerkAway(const std::function<void()>& job)
{
    const QString clerk = config_keys::userId(*m_ctx.config).left(8);
    if (!signOut())
        return false;
    // The clerk comes back however the job ends.
    const auto signBackIn = qScopeGuard([&] {
        if (clerk.isEmpty())
            return;
        config_keys::setUserId(*m_ctx.config, clerk);
        resumeSession();
    });
    job();
    return true;
}

void MainWindow::runCommand(Command command)
{
    guarded([this, command] { dispatch(command); });
}

void MainWindow::guarded(const std::function<void()>& step)
{
    if (m_ctx.errors)
        m_ctx.errors->run(step);
    else
        step();
}

void MainWindow::dispatch(Command command)
{
    switch (command) {
    case Command::LogIn:
        signIn();
        break;
    case Command::LogOut:
        signOut();
        break;
    case Command::Exit:
        close();
        break;
    case Command::VaultInventory:
        openChildWindow(VaultList);
        break;
    case Command::DealerInventory:
        openChildWindow(DealerInventoryList);
        break;
    case Command::DocumentTracking:
        openChildWindow(DocumentTrackingList);
        break;
    case Command::TableMaintenance:
        tableMaintenance();
        break;
    case Command::HelpContents:
        showHelpContents();
        break;
    case Command::HelpSearch:
        showHelpSearch();
        break;
    case Command::HelpHowToUse:
        showHowToUseHelp();
        break;
    case Command::About: {
        AboutDialog about(*m_ctx.productTexts, m_ctx.environment->programDirectory(),
                          AboutDialog::Mode::About, this);
        about.exec();
        break;
    }
    default:
        m_commands.run(command, *m_ctx.prompter);
        break;
    }
}

void MainWindow::tableMaintenance()
{
    // The repair window comes with its own handler; without it there is nothing to
    // sign out for.
    if (!m_commands.has(Command::TableMaintenance)) {
        m_ctx.prompter->information(CommandRegistry::notAvailableText());
        return;
    }
    if (!m_askPassword() || !signOut())
        return;
    m_commands.runIfRegistered(Command::TableMaintenance);
    signIn();
}

void MainWindow::runBackup(const std::function<void()>& backup)
{
    FlagGuard running(m_backupRunning);
    backup();
}

void MainWindow::clockTick()
{
    const QDateTime now = Clock::currentDateTime();
    if (!m_backupRunning && m_ctx.autoBackup && m_ctx.autoBackup->isDue(now)) {
        runBackup([this] { m_ctx.autoBackup->run(); });
        if (action(Command::LogOut)->isEnabled())
            m_pendingSignOut->request();
    }
    m_pendingSignOut->retry();
    m_panels.at(2)->setText(QLocale::c().toString(now.time(), QStringLiteral("hh:mm:ss AP")));
    m_panels.at(3)->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
}

bool MainWindow::signOutDue() const
{
    return m_pendingSignOut->isDue();
}

void MainWindow::restoreAndRaise()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    qInfo("dvapc: brought to the front at the request of a second start");
}

void MainWindow::setSplash(std::unique_ptr<QWidget> splash)
{
    m_splash = std::move(splash);
}

void MainWindow::firstActivation()
{
    // A clerk left signed in by a run that ended without signing out keeps the
    // session: the tables open for that clerk, as at sign-in, without the dialog.
    if (config_keys::userId(*m_ctx.config).isEmpty())
        runCommand(Command::LogIn);
    else
        guarded([this] { resumeSession(); });
    // The set-up dialog of the automatic backup, once it exists.
    if (m_ctx.autoBackup && !m_ctx.autoBackup->wasSetUp())
        m_commands.runIfRegistered(Command::SetupAutomaticBackup);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        showHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    if (event->type() == QEvent::WindowActivate && m_firstActivation) {
        m_firstActivation = false;
        // After the activation has been handled, not inside it: it opens dialogs.
        QTimer::singleShot(0, this, [this] { guarded([this] { firstActivation(); }); });
    }
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        m_splash.reset();
        setMenuItems();
        // Ask for the focus: the first activation opens the sign-in dialog.
        activateWindow();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        // The clerk's windows are asked first: Cancel on one with unsaved changes keeps
        // the program as it was, nothing backed up and the clerk still signed in.
        if (!closeDocumentWindows()) {
            event->ignore();
            return;
        }
        m_closing = true;
        // A failing backup is reported; the window still closes and signs out.
        if (config_keys::userId(*m_ctx.config) != QStringLiteral("ZEB") && m_ctx.autoBackup)
            guarded([this] { runBackup([this] { m_ctx.autoBackup->run(); }); });
        guarded([this] { signOut(); });
        m_clock.stop();
    }
    event->accept();
}

} // namespace dv
