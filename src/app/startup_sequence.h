#pragma once

#include "core/app_context.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace dv {

class StringResources;

// The start-up sequence of the program and, in reverse, its shutdown order. It owns
// the objects made at start-up and hands them out through context().
//
// Start-up, in this order: the folder layout (AppEnvironment) and the global
// accessors (ProductTexts), the error log and the count of wrong passwords, a check
// that the configuration file can be used; the string resources; the data module; the
// rewrite of the host's order file that an import cut short left undone; the
// automatic-backup settings; the activity log and the error log in the logs folder; the
// splash window; the help (compiled in); the host link's terminal.
// Shutdown, in this order: the data module, the automatic-backup settings, ProductTexts,
// AppEnvironment. The configuration store is released at program end.
class StartupSequence
{
public:
    // `prompter` shows the messages of start-up and stays the program's prompter.
    // Throws dv::Error when a step fails that the program cannot run without
    // (it has then been reported through the error handler).
    StartupSequence(const QString& programDirectory, const QString& applicationDataDirectory,
                    Prompter& prompter, bool showSplash = true);
    ~StartupSequence();

    AppContext& context() { return m_ctx; }
    std::unique_ptr<QWidget> takeSplash();
    // How the automatic backup runs while the main window exists (empty: it does
    // nothing); false when it could not sign the clerk out.
    void setAutomaticBackupRunner(std::function<bool()> run) { m_runAutomaticBackup = std::move(run); }
    void shutdown();

private:
    void createEnvironment(const QString& programDirectory, const QString& applicationDataDirectory);
    void createLogs();
    // A configuration file that exists but cannot be read or is not a settings file is
    // reported and ends the start-up; it is never rewritten.
    void refuseUnusableConfigFile();
    // Creates the data module (database connection, template-table upgrade) into
    // ctx.dataModule and ctx.tables; a failure is reported and ends the start-up. A
    // database file that cannot be used is reported with what to do about it.
    void createDataModule();
    // Finishes the file steps a stop left undone: the rewrite of the order file after an
    // import, and the appending of committed shipment records to DVINVShip; a failure is
    // reported through the error handler and the start-up goes on.
    void finishFileSteps();

    AppContext m_ctx;
    std::function<bool()> m_runAutomaticBackup;
    std::unique_ptr<StringResources> m_strings;
    std::unique_ptr<QWidget> m_splash;
    // Owned here, handed out through m_ctx.
    struct Owned;
    std::unique_ptr<Owned> m_owned;
};

} // namespace dv
