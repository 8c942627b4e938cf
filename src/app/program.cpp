#include "app/program.h"

#include "app/command_line.h"
#include "app/console_output.h"
#include "app/dv_application.h"
#include "app/screen_registry.h"
#include "app/startup_sequence.h"
#include "backup/screens/backup_commands.h"
#include "core/app_environment.h"
#include "core/data_folder_access.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/process_protection.h"
#include "core/product_files.h"
#include "core/single_instance.h"
#include "shell/main_window.h"
#include "shell/message_box_prompter.h"

#include <QScreen>

namespace dv {

namespace {

QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Where the product texts and the About box's credit lines lie: found from the running
// executable, never from argv[0], which names no folder when the program is started through PATH.
QString productDirectory()
{
    return productFilesDirectory(QCoreApplication::applicationDirPath());
}

int runMainWindow(DvApplication& app, const QString& dataDir, SingleInstance& instance)
{
    MessageBoxPrompter prompter;
    int result = 1;
    try {
        StartupSequence startup(productDirectory(), dataDir, prompter);
        AppContext& ctx = startup.context();
        app.setErrorHandler(ctx.errors);
        {
            MainWindow main(ctx);
            registerScreens(main, ctx);
            startup.setAutomaticBackupRunner([&] { return backUpAutomatically(ctx, main); });
            main.setSplash(startup.takeSplash());
            QObject::connect(&instance, &SingleInstance::raiseRequested, &main, &MainWindow::restoreAndRaise);
            // The whole screen also where no window manager maximises.
            main.setGeometry(main.screen()->availableGeometry());
            main.showMaximized();
            result = app.exec();
        }
        ctx.commands = nullptr; // they went with the main window
        startup.setAutomaticBackupRunner({});
        app.setErrorHandler(nullptr);
    } catch (const Error&) {
        // Reported where it happened; the program ends cleanly.
        app.setErrorHandler(nullptr);
    }
    return result;
}

} // namespace

int runProgram(int argc, char** argv)
{
    // Any process of the program may hold the site secret.
    keepSecretsOutOfCoreDumps();
    const CommandLine commandLine = CommandLine::parse(argumentList(argc, argv));
    const QString dataDir = AppEnvironment::chooseDataDirectory(commandLine.dataDir);
    restrictNewFiles(dataDir);
    if (commandLine.action != CommandLine::Action::Run) {
        // No window, but the application's services (its file name names the logs).
        QCoreApplication core(argc, argv);
        return runAdministratorAction(commandLine, productDirectory());
    }

    DvApplication app(argc, argv);

    SingleInstance instance(dataDir);
    switch (instance.claim()) {
    case SingleInstance::Claim::Claimed:
        break;
    case SingleInstance::Claim::OtherCopyRuns:
        qInfo("dvapc: another copy is running on %s; it was asked to come to the front", qPrintable(dataDir));
        return 0;
    case SingleInstance::Claim::FolderUnusable: {
        printCommandError(instance.problem());
        MessageBoxPrompter prompter;
        prompter.error(instance.problem());
        return 1;
    }
    }
    const int result = runMainWindow(app, dataDir, instance);
    releaseConfigStore();
    return result;
}

} // namespace dv
