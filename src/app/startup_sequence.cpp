#include "app/startup_sequence.h"

#include "backup/backup_schedule.h"
#include "backup/job_lock.h"
#include "backup/restore_job.h"
#include "core/activity_logs.h"
#include "core/app_environment.h"
#include "core/config_keys.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/log_file.h"
#include "core/password_attempts.h"
#include "core/product_texts.h"
#include "core/prompter.h"
#include "core/site_settings.h"
#include "core/string_resources.h"
#include "database/agency_database.h"
#include "database/agency_shape.h"
#include "database/data_module.h"
#include "dealers/order_import.h"
#include "dealers/packing_lists.h"
#include "host/inventory_batch.h"
#include "host/received_orders.h"
#include "shell/about_dialog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace dv {

struct StartupSequence::Owned
{
    std::unique_ptr<AppEnvironment> environment;
    std::unique_ptr<SiteSettings> site;
    std::unique_ptr<ProductTexts> productTexts;
    std::unique_ptr<DataModule> dataModule;
    std::unique_ptr<LogFile> errorLog;
    std::unique_ptr<ErrorHandler> errors;
    std::unique_ptr<ActivityLogs> activityLog;
    std::unique_ptr<AutomaticBackup> autoBackup;
    std::unique_ptr<PasswordAttempts> passwordAttempts;
};

namespace {
// The host link's terminal, set up at start with the terminal text; the host
// subsystem fills this in.
void initialiseHostTerminal(const QString& /*terminalText*/)
{
}

// Keeps a message to the clerk in the error log, on one line; a log that cannot be
// written does not keep the clerk from seeing the message.
void logMessage(const LogFile& log, const QString& text)
{
    try {
        log.add(ErrorHandler::quoted(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    } catch (const std::exception&) {
    }
}
} // namespace

StartupSequence::StartupSequence(const QString& programDirectory, const QString& applicationDataDirectory,
                                 Prompter& prompter, bool showSplash)
    : m_owned(std::make_unique<Owned>())
{
    m_ctx.prompter = &prompter;
    createEnvironment(programDirectory, applicationDataDirectory);
    m_strings->load(programDirectory);
    // A restore cut short by a kill is finished or undone before the database opens.
    if (const QString done = finishPendingRestore(*m_ctx.environment); !done.isEmpty())
        qInfo("dvapc: %s", qPrintable(done));
    // What killed backups and restores left in TEMP, and partial archives.
    for (const QString& removed : removeStaleJobLeftovers(*m_ctx.environment))
        qInfo("dvapc: removed the leftover %s", qPrintable(removed));
    createDataModule();
    finishFileSteps();
    // Until the main window gives it a way to run, a due backup has nothing to do.
    m_owned->autoBackup = std::make_unique<BackupSchedule>(
        *m_ctx.config, [this] { return !m_runAutomaticBackup || m_runAutomaticBackup(); });
    m_ctx.autoBackup = m_owned->autoBackup.get();
    m_ctx.activityLog =
        (m_owned->activityLog = std::make_unique<ActivityLogs>(m_ctx.environment->logsFolder(), prompter))
            .get();
    if (showSplash) {
        auto splash =
            std::make_unique<AboutDialog>(*m_ctx.productTexts, programDirectory, AboutDialog::Mode::Splash);
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents();
        m_splash = std::move(splash);
    }
    initialiseHostTerminal(m_ctx.productTexts->terminalText());
}

StartupSequence::~StartupSequence()
{
    shutdown();
}

void StartupSequence::createEnvironment(const QString& programDirectory,
                                        const QString& applicationDataDirectory)
{
    Prompter& prompter = *m_ctx.prompter;
    m_owned->environment =
        std::make_unique<AppEnvironment>(programDirectory, applicationDataDirectory, prompter);
    m_ctx.environment = m_owned->environment.get();
    m_ctx.config = &configStore(*m_ctx.environment);
    // A first start leaves the configuration file in place, nobody signed in.
    if (!QFileInfo::exists(m_ctx.config->path()))
        config_keys::setUserId(*m_ctx.config, QString());
    m_strings = std::make_unique<StringResources>(prompter);
    m_owned->productTexts = std::make_unique<ProductTexts>(*m_strings);
    m_ctx.productTexts = m_owned->productTexts.get();
    m_owned->site = std::make_unique<SiteSettings>(m_ctx.environment->siteSettingsPath());
    m_ctx.site = m_owned->site.get();
    // The error log and its handler exist from here on, so that every later step
    // that fails is logged; the error log lives in the logs folder.
    createLogs();
    refuseUnusableConfigFile();
}

void StartupSequence::refuseUnusableConfigFile()
{
    const QString problem = m_ctx.config->problem();
    if (problem.isEmpty())
        return;
    m_ctx.errors->report(problem +
                         QStringLiteral(" Correct it or move it away, then start the program again."));
    shutdown();
    throw Error(problem);
}

void StartupSequence::createLogs()
{
    m_owned->errorLog = std::make_unique<LogFile>(m_ctx.environment->programDirectory());
    m_owned->errorLog->setFileName(ActivityLogs::errorLogName());
    m_owned->errorLog->setFolder(m_ctx.environment->logsFolder());
    m_ctx.errorLog = m_owned->errorLog.get();
    SiteSettings* site = m_ctx.site;
    m_owned->errors = std::make_unique<ErrorHandler>(*m_ctx.errorLog, *m_ctx.prompter,
                                                     [site] { return site->supportPhone(); });
    m_ctx.errors = m_owned->errors.get();
    m_owned->passwordAttempts = std::make_unique<PasswordAttempts>(*m_ctx.errorLog);
    m_ctx.passwordAttempts = m_owned->passwordAttempts.get();
}

void StartupSequence::createDataModule()
{
    try {
        // Another program's database, or a damaged one, is never adopted nor written into.
        if (!agencyServerDatabase(*m_ctx.environment).isSet())
            refuseForeignAgencyFile(m_ctx.environment->dataFolder() + DataModule::databaseFileName());
        m_owned->dataModule = std::make_unique<DataModule>(*m_ctx.environment, *m_ctx.config);
        m_ctx.dataModule = m_owned->dataModule.get();
        m_ctx.tables = m_ctx.dataModule;
        // Templates that a template import at sign-in kept: the clerk is told which.
        QObject::connect(m_ctx.dataModule, &DataModule::templatesKept, m_ctx.dataModule,
                         [this](const QString& message) {
                             logMessage(*m_ctx.errorLog, message);
                             m_ctx.prompter->warning(message);
                         });
    } catch (const DatabaseFileError& e) {
        // The message says what the clerk can do; the file has not been touched.
        logMessage(*m_ctx.errorLog, e.message());
        m_ctx.prompter->error(e.message());
        shutdown();
        throw;
    } catch (const Error& e) {
        m_ctx.errors->report(e.message());
        shutdown();
        throw;
    }
}

void StartupSequence::finishFileSteps()
{
    // Orders a Get All received but a stop kept from DVINVOrder, before the order file's
    // own steps.
    m_ctx.errors->run([this] { finishPendingOrders(*m_ctx.dataModule, m_ctx.environment->reportsFolder()); });
    m_ctx.errors->run(
        [this] { finishPendingOrderImport(*m_ctx.dataModule, m_ctx.environment->reportsFolder()); });
    // Shipment records a packing-list commit stored but a stop kept from DVINVShip.
    m_ctx.errors->run(
        [this] { finishPendingShipments(*m_ctx.dataModule, m_ctx.environment->reportsFolder()); });
    // Exception lines a host batch stored but a stop kept from its log.
    m_ctx.errors->run(
        [this] { finishPendingBatchExceptions(*m_ctx.dataModule, m_ctx.environment->logsFolder()); });
}

std::unique_ptr<QWidget> StartupSequence::takeSplash()
{
    return std::move(m_splash);
}

void StartupSequence::shutdown()
{
    m_splash.reset();
    m_ctx.tables = nullptr;
    m_ctx.dataModule = nullptr;
    m_owned->dataModule.reset();
    // The automatic-backup settings, then the product texts and the logs, then
    // the folder layout.
    m_owned->autoBackup.reset();
    m_owned->activityLog.reset();
    m_owned->productTexts.reset();
    m_owned->passwordAttempts.reset();
    m_owned->errors.reset();
    m_owned->errorLog.reset();
    m_owned->site.reset();
    m_strings.reset();
    m_owned->environment.reset();
    Prompter* prompter = m_ctx.prompter;
    m_ctx = AppContext();
    m_ctx.prompter = prompter;
}

} // namespace dv
