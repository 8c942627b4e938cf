#pragma once

#include "core/app_environment.h"
#include "core/config_keys.h"
#include "core/errors.h"
#include "core/ini_file.h"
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

} // namespace dv::bench
