#include "support/test_server_database.h"

#include "core/app_environment.h"
#include "core/site_settings.h"
#include "database/database_settings.h"
#include "database/db_connection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>
#include <memory>

namespace dv::test {

namespace {

const char* const kVariable = "DV_TEST_PGSQL";

QString freshDatabaseName()
{
    static QAtomicInt counter;
    return QStringLiteral("dvtest_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

// How CREATE DATABASE copies its template. A server that does not flush to disk (the
// throwaway cluster of scripts/test-pgsql) copies the files three times as fast as it
// writes them through its log; a server that flushes pays a checkpoint for a file copy.
QString copyStrategy(const DbConnection& maintenance)
{
    QSqlQuery q = maintenance.exec(QStringLiteral(
        "SELECT current_setting('server_version_num')::int >= 150000 AND current_setting('fsync') = 'off'"));
    return q.next() && q.value(0).toBool() ? QStringLiteral(" STRATEGY FILE_COPY") : QString();
}

// One connection to the maintenance database for the whole test process, closed with the
// application: making and dropping each test's database then costs no sign-on of its own.
const DbConnection& maintenanceConnection()
{
    static std::unique_ptr<DbConnection> connection;
    if (!connection) {
        connection = std::make_unique<DbConnection>(TestServerDatabase::maintenanceDatabase());
        qAddPostRoutine([] { connection.reset(); });
    }
    return *connection;
}

} // namespace

bool TestServerDatabase::wanted()
{
    return !qEnvironmentVariableIsEmpty(kVariable);
}

ServerDatabase TestServerDatabase::maintenanceDatabase()
{
    ServerDatabase server;
    const QString spec = qEnvironmentVariable(kVariable);
    for (const QString& pair : spec.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            server.host = value;
        else if (key == QLatin1String("port"))
            server.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            server.database = value;
        else if (key == QLatin1String("user"))
            server.user = value;
    }
    server.password = qEnvironmentVariable("PGPASSWORD");
    return server;
}

ServerDatabase TestServerDatabase::createDatabase(const AppEnvironment& environment, const QString& name)
{
    ServerDatabase server = maintenanceDatabase();
    server.database = SqlDialect::sqlName(name);
    const DbConnection& maintenance = maintenanceConnection();
    maintenance.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(server.database));
    static const QString strategy = copyStrategy(maintenance);
    maintenance.exec(QStringLiteral("CREATE DATABASE %1%2").arg(server.database, strategy));
    SiteSettings site(environment.siteSettingsPath());
    DatabaseSettingsStore(site, false).save(server);
    return server;
}

void TestServerDatabase::dropDatabase(const QString& name)
{
    maintenanceConnection().exec(
        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(SqlDialect::sqlName(name)));
}

TestServerDatabase::TestServerDatabase(const AppEnvironment& environment)
{
    if (wanted())
        m_server = createDatabase(environment, freshDatabaseName());
}

TestServerDatabase::~TestServerDatabase()
{
    if (!active())
        return;
    try {
        dropDatabase(m_server.database);
    } catch (const std::exception& e) {
        qWarning("The test database %s was not dropped: %s", qPrintable(m_server.database), e.what());
    }
}

} // namespace dv::test
