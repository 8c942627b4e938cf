#pragma once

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
};

// Whether `host` is this machine: a loopback name or address, or a socket folder.
bool isLocalDatabaseHost(const QString& host);

} // namespace dv
