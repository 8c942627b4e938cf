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
#include "support/test_server_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace dv::bench {

// Which database engine a benchmark may run on.
enum class BenchEngine {
    File,            // always the SQLite file of the data folder
    ServerWhenNamed, // a fresh database on the server DV_TEST_PGSQL names, else the file
};

// A data module on a fresh application data directory with a clerk signed in and
// the dealer and inventory tables open, for the benchmarks that write rows. On a
// server the database is made for the run and dropped when the object goes.
struct BenchDataModule
{
    test::TempHome home;
    test::ScriptedPrompter prompter;
    AppEnvironment environment{QCoreApplication::applicationDirPath(), home.path(), prompter};
    IniFile config{environment.configFilePath()};
    std::unique_ptr<test::TestServerDatabase> server;
    StringResources strings{prompter};
    DataModule dm;

    explicit BenchDataModule(const QString& clerk, BenchEngine engine = BenchEngine::File)
        : server(engine == BenchEngine::ServerWhenNamed && test::TestServerDatabase::wanted()
                     ? std::make_unique<test::TestServerDatabase>(environment)
                     : nullptr),
          dm(environment, config)
    {
        config_keys::setUserId(config, clerk);
        if (!dm.openDealerTables() || !dm.openInventoryTables())
            throw Error(QStringLiteral("the tables did not open"));
    }
};

// The engine the benchmark's figures come from: "SQLite file" or "PostgreSQL 15 (server)".
inline QString engineName(const DbConnection& db)
{
    if (!db.onServer())
        return QStringLiteral("SQLite file");
    QSqlQuery q = db.exec(QStringLiteral("SELECT current_setting('server_version_num')"));
    const int version = q.next() ? q.value(0).toInt() : 0;
    return QStringLiteral("PostgreSQL %1 (server)").arg(version / 10000);
}

inline void printEngine(const DbConnection& db)
{
    std::printf("engine: %s\n", qPrintable(engineName(db)));
}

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

// Item-by-item templates of serials `mask` with these descriptions; their keys.
inline QList<int> addVaultTemplates(DataModule& dm, const QStringList& descriptions,
                                    const QString& mask = QStringLiteral("aa9999"))
{
    QList<int> keys;
    for (const QString& description : descriptions)
        keys.append(dm.allTemplates().insert({{field::IvDescription, description},
                                              {field::IvTagType, QStringLiteral("D")},
                                              {field::IvType, QStringLiteral("D")},
                                              {field::IvBeginTemplate, mask},
                                              {field::IvEndTemplate, mask}}));
    return keys;
}

// Fills the vault with bare statements, the items Available: `items` items in
// series of `perSeries` serials "AA000000" on, spread over the templates.
inline void fillVault(DataModule& dm, const QList<int>& templates, int items, int perSeries,
                      const QString& clerk)
{
    DbConnection& db = dm.connection();
    Transaction t(db);
    QSqlQuery series =
        db.prepare(QStringLiteral("INSERT INTO IvMaster (TemplateID, IvSerialBeg, IvSerialEnd, IvCount, "
                                  "IvAvailable, IvRcvdDate, IvModDate, "
                                  "IvClerk) VALUES (?, ?, ?, ?, ?, '2026-01-05', '2026-01-05', ?) "
                                  "RETURNING MasterIdCode"));
    QSqlQuery item = db.prepare(QStringLiteral(
        "INSERT INTO IvDetail (IvMasterID, IvSerial, IvGroupID, IvStat, IvRcvdDate, IvModDate, IvClerk) "
        "VALUES (?, ?, -1, 'A', '2026-01-05', '2026-01-05', ?)"));
    for (int first = 0, n = 0; first < items; first += perSeries, ++n) {
        const int count = std::min(perSeries, items - first);
        const auto serial = [](int i) { return QStringLiteral("AA%1").arg(i, 6, 10, QLatin1Char('0')); };
        const QVariantList values{
            templates[n % templates.size()], serial(first), serial(first + count - 1), count, count, clerk};
        for (int i = 0; i < values.size(); ++i)
            series.bindValue(i, values[i]);
        const int masterId = DbConnection::runInsert(series);
        for (int i = first; i < first + count; ++i) {
            item.bindValue(0, masterId);
            item.bindValue(1, serial(i));
            item.bindValue(2, clerk);
            DbConnection::run(item);
        }
    }
    t.commit();
}

// Screens are drawn off screen unless the caller chose a platform.
inline void drawOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The large vault of the vault benchmarks: `items` items (the first argument,
// 1,000,000 when none) in series of `perSeries` (the second, 10,000) under four
// templates, every item Available.
struct LargeVault
{
    const int items;
    const int perSeries;
    BenchDataModule bench;
    const QList<int> templates;

    LargeVault(int argc, char** argv, const QString& clerk)
        : items(argc > 1 ? std::atoi(argv[1]) : 1000000), perSeries(argc > 2 ? std::atoi(argv[2]) : 10000),
          bench(clerk),
          templates(addVaultTemplates(bench.dm, {QStringLiteral("DECAL 2026"), QStringLiteral("DECAL 2027"),
                                                 QStringLiteral("MOTORCYCLE"), QStringLiteral("TRAILER")}))
    {
        QElapsedTimer timer;
        timer.start();
        fillVault(bench.dm, templates, items, perSeries, clerk);
        std::printf("filled %d items in series of %d in %.1f s\n", items, perSeries,
                    timer.nsecsElapsed() / 1e9);
    }
};

} // namespace dv::bench
