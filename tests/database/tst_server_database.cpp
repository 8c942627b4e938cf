/*
 * Checks how ServerDatabase hands its connection to the server's client tools.
 * clientToolEnvironment writes host, port, database, user, TLS mode, root certificate and password
 * into a process environment the caller passes in. clientToolDatabase gives the quoted database
 * argument. The passed-in environment already holds stale password and root-certificate entries,
 * so each row also shows whether these are replaced or removed.
 */
#include "database/server_database.h"

#include <QtTest>

using namespace dv;

// How the server's client tools are led to the agency's database: everything in their
// environment, under the connection's own TLS rules.
class TestServerDatabase : public QObject
{
    Q_OBJECT

private slots:
    void clientToolsGetTheConnectionInTheirEnvironment_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sslMode");
        QTest::addColumn<QString>("rootCert"); // empty: not set
        // A remote host with a CA file gives full verification against that file, which also
        // becomes PGSSLROOTCERT.
        QTest::newRow("a remote server with the agency's authority") << "db.agency.example"
                                                                     << "/etc/ca.pem"
                                                                     << "s3cret"
                                                                     << "verify-full"
                                                                     << "/etc/ca.pem";
        // A remote host without a CA file still gets full verification, but PGSSLROOTCERT is left
        // out entirely rather than set to something stale.
        QTest::newRow("a remote server, the system's authorities") << "10.1.2.3"
                                                                   << ""
                                                                   << "s3cret"
                                                                   << "verify-full"
                                                                   << "";
        // On localhost the mode drops to prefer and the CA file is not passed on, even though one
        // is set.
        QTest::newRow("this machine") << "localhost"
                                      << "/etc/ca.pem"
                                      << "s3cret"
                                      << "prefer"
                                      << "";
        // A socket folder as the host and no password: PGPASSWORD must be absent, so nothing stale
        // reaches the tools in its place.
        QTest::newRow("a socket folder, no password: the password file") << "/var/run/postgresql"
                                                                         << ""
                                                                         << ""
                                                                         << "prefer"
                                                                         << "";
    }

    void clientToolsGetTheConnectionInTheirEnvironment()
    {
        QFETCH(QString, host);
        QFETCH(QString, caFile);
        QFETCH(QString, password);
        QFETCH(QString, sslMode);
        QFETCH(QString, rootCert);
        // The port is given as a number and must come out as the text "5544" in PGPORT.
        const ServerDatabase server{host,     5544,  QStringLiteral("agency"), QStringLiteral("clerk"),
                                    password, caFile};
        // Stale PGPASSWORD and PGSSLROOTCERT entries; the rows that expect neither check that
        // clientToolEnvironment removed them instead of passing them through.
        QProcessEnvironment base;
        base.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("left over"));
        base.insert(QStringLiteral("PGSSLROOTCERT"), QStringLiteral("/left/over.pem"));
        const QProcessEnvironment env = server.clientToolEnvironment(base);
        QCOMPARE(env.value(QStringLiteral("PGHOST")), host);
        QCOMPARE(env.value(QStringLiteral("PGPORT")), QStringLiteral("5544"));
        QCOMPARE(env.value(QStringLiteral("PGDATABASE")), QStringLiteral("agency"));
        QCOMPARE(env.value(QStringLiteral("PGUSER")), QStringLiteral("clerk"));
        QCOMPARE(env.value(QStringLiteral("PGSSLMODE")), sslMode);
        // Both contains and value are checked, because value gives empty text for an absent key
        // and so could not tell it from a key left set but empty.
        QCOMPARE(env.contains(QStringLiteral("PGSSLROOTCERT")), !rootCert.isEmpty());
        QCOMPARE(env.value(QStringLiteral("PGSSLROOTCERT")), rootCert);
        QCOMPARE(env.contains(QStringLiteral("PGPASSWORD")), !password.isEmpty());
        QCOMPARE(env.value(QStringLiteral("PGPASSWORD")), password);
    }

    // A database name is never read as a connection string of its own.
    void theDatabaseArgumentNamesOnlyTheDatabase_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << "agency"
                               << "dbname='agency'";
        QTest::newRow("a connection string") << "host=elsewhere sslmode=disable"
                                             << "dbname='host=elsewhere sslmode=disable'";
        // Inside the single quotes, a quote and a backslash each get a backslash before them, so
        // a'b\c becomes dbname='a\'b\\c' and cannot end the quoted name early.
        QTest::newRow("quotes and backslashes") << "a'b\\c"
                                                << "dbname='a\\'b\\\\c'";
    }

    void theDatabaseArgumentNamesOnlyTheDatabase()
    {
        QFETCH(QString, database);
        QFETCH(QString, argument);
        // Only the database field is set; every other field keeps its default.
        ServerDatabase server;
        server.database = database;
        QCOMPARE(server.clientToolDatabase(), argument);
    }
};

QTEST_GUILESS_MAIN(TestServerDatabase)
#include "tst_server_database.moc"
