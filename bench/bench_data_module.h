#pragma once

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/config_keys.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/log_file.h"
#include "core/string_resources.h"
#include "database/data_module.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

#include <QCoreApplication>

namespace dv::bench {

// A data module on a fresh application data directory with a clerk signed in and
// the dealer and inventory tables open, for the benchmarks that write rows.
struct BenchDataModule
{
    test::TempHome home;
    test::ScriptedPrompter prompter;
    AppEnvironment environment{QCoreApplication::applicationDirPath(), home.path(), prompter};
    IniFile config{environment.configFilePath()};
    StringResources strings{prompter};
    DataModule dm{environment, config};

    explicit BenchDataModule(const QString& clerk)
    {
        config_keys::setUserId(config, clerk);
        if (!dm.openDealerTables() || !dm.openInventoryTables())
            throw Error(QStringLiteral("the tables did not open"));
    }
};

// What a screen needs around the data module: the error log and handler and the
// context that hands them to the screen.
struct BenchScreenContext
{
    LogFile errorLog;
    ErrorHandler errors;
    AppContext ctx;

    explicit BenchScreenContext(BenchDataModule& bench)
        : errorLog(bench.home.path()), errors(errorLog, bench.prompter, [] { return QString(); })
    {
        ctx.environment = &bench.environment;
        ctx.config = &bench.config;
        ctx.prompter = &bench.prompter;
        ctx.errorLog = &errorLog;
        ctx.errors = &errors;
        ctx.dataModule = &bench.dm;
        ctx.tables = &bench.dm;
    }
};

} // namespace dv::bench
