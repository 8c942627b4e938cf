/*
 * Finds and opens the agency's database and builds its tables. The site settings decide which
 * database is used: a server database named there, or else a SQLite file in the data folder.
 * createAgencySchema then builds every table of the schema in one transaction.
 */
#include "database/agency_database.h"

#include "core/app_environment.h"
#include "core/errors.h"
#include "core/keyring.h"
#include "core/site_settings.h"
#include "database/data_module.h"
#include "database/database_settings.h"
#include "database/field_names.h"
#include "database/schema.h"
#include "database/table_setup.h"

#include <QDir>

namespace dv {

ServerDatabase agencyServerDatabase(const AppEnvironment& environment)
{
    SiteSettings site(environment.siteSettingsPath());
    return DatabaseSettingsStore(site, keyringWanted()).load();
}

std::unique_ptr<DbConnection> openAgencyDatabase(const AppEnvironment& environment)
{
    const ServerDatabase server = agencyServerDatabase(environment);
    // A named server is used on its own; the file path below is taken only when no server is set.
    if (server.isSet())
        return std::make_unique<DbConnection>(server);
    // The folder is made first, because the SQLite file cannot be made in a folder that does not
    // exist.
    QDir().mkpath(environment.dataFolder());
    return std::make_unique<DbConnection>(
        QDir(environment.dataFolder()).filePath(DataModule::databaseFileName()), makeSqliteDialect());
}

void createAgencySchema(DbConnection& db)
{
    const QStringList present = db.database().tables();
    if (!present.isEmpty())
        throw Error(QStringLiteral("The database %1 already holds tables (%2); the agency's tables are made "
                                   "only in an empty database.")
                        .arg(db.path(), present.join(QStringLiteral(", "))));
    runInTransaction(db, [&] {
        for (const TableDef& table : schema())
            for (const QString& statement : createStatements(table, db.dialect()))
                db.exec(statement);
        // These run inside the same transaction, after the create statements, so a failure here
        // also undoes the tables made above.
        upgradeRetiredFlag(db);
        addColumn(db, QStringLiteral("DVDealer"), field::DealerStatus, QString(), {});
    });
}

} // namespace dv
