#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace dv {

// Where the agency's server database is and who signs on to it. The password is
// held only in memory here; it is never part of description() or of the options.
struct ServerDatabase
{
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QString caFile; // the certificate authority the server's certificate must chain to

    // Whether a server is named at all (host and database); otherwise the agency's
    // database is the file in the data folder.
    bool isSet() const { return !host.trimmed().isEmpty() && !database.trimmed().isEmpty(); }

    // "user@host:port/database", for messages and logs.
    QString description() const;

    // The driver's connection options: TLS with the server's certificate and name
    // verified, except to this machine (a loopback address or a socket folder),
    // where an unencrypted connection is allowed.
    QString connectOptions() const;

    // `base` with the variables that lead the server's own client tools (pg_dump,
    // pg_restore) to this database under the same TLS rules. The password travels as
    // PGPASSWORD, which only this user can read, never as an argument; without one the
    // tools read the user's password file.
    QProcessEnvironment clientToolEnvironment(QProcessEnvironment base) const;
    // The database as the client tools' --dbname takes it: a connection string naming
    // only the database (the rest comes from clientToolEnvironment), so that no name is
    // ever read as a connection string of its own.
    QString clientToolDatabase() const;

private:
    // TLS with the certificate and name verified, except to this machine.
    QString sslMode() const;
};

// Whether `host` is this machine: a loopback name or address, or a socket folder.
bool isLocalDatabaseHost(const QString& host);

} // namespace dv
