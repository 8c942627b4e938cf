#pragma once

#include "database/server_database.h"

#include <QString>

namespace dv {
class AppEnvironment;
}

namespace dv::test {

// When DV_TEST_PGSQL names a PostgreSQL server ("host=... port=... dbname=...
// user=..."; the password from PGPASSWORD), a fresh database on it for one test,
// named in the site settings of `environment` so that the data module opens it; it
// is dropped when the object goes. Without the variable nothing happens and the
// agency's database stays the file of the data folder.
class TestServerDatabase
{
public:
    explicit TestServerDatabase(const AppEnvironment& environment);
    ~TestServerDatabase();
    TestServerDatabase(const TestServerDatabase&) = delete;
    TestServerDatabase& operator=(const TestServerDatabase&) = delete;

    static bool wanted();
    bool active() const { return m_server.isSet(); }
    // The test's own database (not set without the variable).
    const ServerDatabase& server() const { return m_server; }
    // The server's maintenance database that DV_TEST_PGSQL names.
    static ServerDatabase maintenanceDatabase();
    // A new, empty database `name` on that server (made again when it exists), named in
    // the site settings of `environment`; for a database several processes share.
    static ServerDatabase createDatabase(const AppEnvironment& environment, const QString& name);
    // Drops database `name` of that server; throws dv::Error.
    static void dropDatabase(const QString& name);

private:
    ServerDatabase m_server;
};

} // namespace dv::test
