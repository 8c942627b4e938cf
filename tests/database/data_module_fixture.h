#pragma once

#include "core/app_environment.h"
#include "core/config_keys.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/string_resources.h"
#include "database/agency_database.h"
#include "database/data_module.h"
#include "database/schema.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"
#include "support/test_server_database.h"

#include <QCoreApplication>
#include <memory>

namespace dv::test {

// A fresh application data directory with the objects the data module needs;
// the data module itself is made by open(), so a test can shape the database first.
struct DataModuleFixture
{
    TempHome home;
    ScriptedPrompter prompter;
    AppEnvironment environment{QCoreApplication::applicationDirPath(), home.path(), prompter};
    IniFile config{environment.configFilePath()};
    // The agency's database on the test server when one is named, else the file.
    TestServerDatabase serverDatabase{environment};
    StringResources strings{prompter};
    std::unique_ptr<DataModule> dm;

    void setClerk(const QString& id) { config_keys::setUserId(config, id); }

    DataModule& open()
    {
        dm = std::make_unique<DataModule>(environment, config);
        return *dm;
    }
    DataModule& openSignedIn()
    {
        open();
        if (!dm->openDealerTables() || !dm->openInventoryTables())
            throw Error(QStringLiteral("the table groups did not open"));
        return *dm;
    }
    // A template with one series, both made current, so that the item views show
    // the series' items.
    int makeSeries(const QString& serialBeg = QStringLiteral("A0000"))
    {
        const int tpl = dm->allTemplates().insert({{field::IvDescription, "Plates " + serialBeg}});
        dm->templates().locate(tpl);
        const int series = dm->series().insert({{field::IvSerialBeg, serialBeg}});
        dm->series().locate(series);
        return series;
    }
    QString databasePath() const { return environment.dataFolder() + DataModule::databaseFileName(); }
    bool onServer() const { return serverDatabase.active(); }
    // A connection of its own to the agency's database, on whichever engine it is.
    std::unique_ptr<DbConnection> connect() const { return openAgencyDatabase(environment); }
    // `names` as the catalogue spells them: the server folds unquoted names to lower case.
    QStringList catalogNames(QStringList names) const
    {
        if (onServer())
            for (QString& name : names)
                name = name.toLower();
        return names;
    }
    // The columns an index of `table` over `fields` holds, as the catalogue spells them: on
    // the server every index ends in the table's key, as SQLite's do by themselves, so that
    // the first of the entries with equal fields by key is found without reading them all.
    QStringList indexCatalogNames(const QString& table, QStringList fields) const
    {
        const QString key = tableDefinition(table).key;
        if (onServer() && !fields.contains(key))
            fields.append(key);
        return catalogNames(fields);
    }
};

} // namespace dv::test
