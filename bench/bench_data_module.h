#pragma once

#include "database/data_module.h"
#include "core/app_environment.h"
#include "core/errors.h"
#include "core/product_texts.h"
#include "core/ini_file.h"
#include "core/string_resources.h"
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
    TZEBApplication environment{QCoreApplication::applicationDirPath(), home.path(), prompter};
    TZEBIniFile config{environment.configFilePath()};
    StringResources strings{prompter};
    TGlobal global{environment, config, strings, prompter};
    TDM1 dm{environment, global};

    explicit BenchDataModule(const QString& clerk)
    {
        global.SetClerk(clerk);
        if (!dm.OpenDealerTables() || !dm.OpenInventoryTables())
            throw Error(QStringLiteral("the tables did not open"));
    }
};

} // namespace dv::bench
