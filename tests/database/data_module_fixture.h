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
#include <memory>

namespace dv::test {

// A fresh application data directory with the objects the data module needs;
// the data module itself is made by open(), so a test can shape the database first.
struct DataModuleFixture
{
    TempHome home;
    ScriptedPrompter prompter;
    TZEBApplication environment{QCoreApplication::applicationDirPath(), home.path(), prompter};
    TZEBIniFile config{environment.configFilePath()};
    StringResources strings{prompter};
    TGlobal global{environment, config, strings, prompter};
    std::unique_ptr<TDM1> dm;

    TDM1& open()
    {
        dm = std::make_unique<TDM1>(environment, global);
        return *dm;
    }
    TDM1& openSignedIn()
    {
        open();
        if (!dm->OpenDealerTables() || !dm->OpenInventoryTables())
            throw Error(QStringLiteral("the table groups did not open"));
        return *dm;
    }
    // A template with one series, both made current, so that the item views show
    // the series' items.
    int makeSeries(const QString& serialBeg = QStringLiteral("A0000"))
    {
        const int tpl = dm->TmPlateTbl().Insert({{"IvDescription", "Plates " + serialBeg}});
        dm->IvTmPlateTbl().Locate(tpl);
        const int series = dm->IvMasterTbl().Insert({{"IvSerialBeg", serialBeg}});
        dm->IvMasterTbl().Locate(series);
        return series;
    }
    QString databasePath() const { return environment.dataFolder() + TDM1::databaseFileName(); }
};

} // namespace dv::test
