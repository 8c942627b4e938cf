#pragma once

#include "core/command_registry.h"
#include "core/main_menu.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace dv {

struct AppContext;
class PendingSignOut;

// The main window: the multi-document frame with the main menu, the four-panel
// status bar and the one-second clock; it runs the clerk's session (sign in, sign
// out), keeps the three document windows to one copy each and closes the program.
//
// Later screens plug in without touching this class:
//  - commands().setHandler(Command::Dealers, [..] { ... }) gives a menu command its screen;
//  - registerDocumentWindow(MainWindow::VaultList, [..] { return new VaultListWindow(..); })
//    gives a one-copy document window its factory.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The kinds of the one-copy document windows.
    enum DocumentKind { VaultList = 0, DealerInventoryList = 1, DocumentTrackingList = 2 };
    using DocumentFactory = std::function<QWidget*()>;

    explicit MainWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~MainWindow() override;

    static QString caption() { return QStringLiteral("ZEB - Dorvia Tagdesk"); }
    static QString logInText() { return QStringLiteral("Press F12 key to log in"); }
    static QString logOutText() { return QStringLiteral("Press F11 key to log out"); }

    CommandRegistry& commands() { return m_commands; }
    void registerDocumentWindow(int kind, DocumentFactory factory);

    QAction* action(Command command) const { return m_actions.value(int(command)); }
    const QList<QMenu*>& menus() const { return m_menus; }
    QLabel* panel(int index) const { return m_panels.at(index); }
    QMdiArea* mdiArea() const { return m_mdi; }

    void setMenuItems();
    // Shows the document window of `kind`, creating it when it is not open.
    QMdiSubWindow* openChildWindow(int kind);
    void childClosed(int kind);
    bool isChildOpen(int kind) const { return m_openWindows.contains(kind); }

    // "&Log in" and "Log &out"; each acts only while its menu item is enabled.
    // Sign-out is false when a document window refused to close (nothing changed
    // after that window).
    void signIn();
    bool signOut();
    // Runs a chosen command, reporting any failure through the error handler.
    void runCommand(Command command);

    // The supervisor password dialog (through the prompt tests replace).
    bool askSupervisorPassword() { return m_askPassword(); }
    // Signs the clerk out, runs `job`, and signs the same clerk in again without the
    // sign-in dialog: the tables reopen and the menus are those of a signed-in clerk.
    // False, with nothing run, when a window kept unsaved changes.
    bool runWithClerkAway(const std::function<void()>& job);

    bool backupRunning() const { return m_backupRunning; }
    // Runs a backup with the backup-running mark set, so the clock starts no other.
    void runBackup(const std::function<void()>& backup);

    // One tick of the clock: the automatic backup when due, then time and date. The
    // backup asks nobody and runs with the screens as they are; the sign-out that
    // follows it waits until the clerk's screens have closed (PendingSignOut).
    void clockTick();
    bool signOutDue() const;
    // A second start asked this copy to come to the front.
    void restoreAndRaise();
    // The splash window, freed when this window is first shown.
    void setSplash(std::unique_ptr<QWidget> splash);

    // How the sign-in dialog and the password dialog are asked; tests replace them.
    // The user-ID prompt returns an empty text when cancelled.
    void setUserIdPrompt(std::function<QString()> prompt) { m_askUserId = std::move(prompt); }
    void setPasswordPrompt(std::function<bool()> prompt) { m_askPassword = std::move(prompt); }

    static int helpTopicOf(const QAction* action);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void dispatch(Command command);
    // Runs a step, reporting a failure through the error handler.
    void guarded(const std::function<void()>& step);
    void firstActivation();
    // Opens the dealer and inventory tables of a session; on failure reports
    // "Error Opening Data Tables" and closes the window.
    bool openSessionTables();
    // Closes every document window, from the last opened to the first; false when one
    // kept unsaved changes (the clerk chose Cancel): the windows before it stay open.
    bool closeDocumentWindows();
    // Opens the tables for a clerk left signed in by an earlier run.
    void resumeSession();
    void tableMaintenance();
    void showHint(const QString& hint);

    AppContext& m_ctx;
    CommandRegistry m_commands;
    QHash<int, DocumentFactory> m_factories;
    QHash<int, QMdiSubWindow*> m_openWindows;
    QHash<int, QAction*> m_actions;
    QList<QMenu*> m_menus;
    QList<QLabel*> m_panels;
    QMdiArea* m_mdi;
    QTimer m_clock;
    PendingSignOut* m_pendingSignOut;
    std::unique_ptr<QWidget> m_splash;
    std::function<QString()> m_askUserId;
    std::function<bool()> m_askPassword;
    QString m_sessionText;
    bool m_backupRunning = false;
    bool m_firstActivation = true;
    bool m_firstShow = true;
    bool m_closing = false;
};

} // namespace dv
