/*
 * Builds, from one ServerDatabase, the PostgreSQL driver's connection options and the environment
 * and --dbname argument for the server's client tools, so that both reach the same server under
 * the same TLS rules. A host counts as local when it is a socket path, localhost or a loopback
 * address; only then is TLS merely preferred and no root certificate passed.
 */
#include "database/server_database.h"

#include <QHostAddress>
#include <QStringList>

namespace dv {

namespace {

// A connection option value in single quotes, with quotes and backslashes escaped.
QString quotedOption(const QString& value)
{
    QString escaped = value;
    // Backslashes are doubled before quotes are escaped, so the backslash added before a quote is
    // not doubled again: a'b becomes 'a\'b'.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

constexpr int kConnectTimeoutSeconds = 10;

} // namespace

bool isLocalDatabaseHost(const QString& host)
{
    const QString h = host.trimmed();
    if (h.startsWith(QLatin1Char('/')) || h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(h);
    // A host name other than localhost is no address, so it counts as remote.
    return !address.isNull() && address.isLoopback();
}

QString ServerDatabase::description() const
{
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

QString ServerDatabase::sslMode() const
{
    return isLocalDatabaseHost(host) ? QStringLiteral("prefer") : QStringLiteral("verify-full");
}

QString ServerDatabase::connectOptions() const
{
    QStringList options{QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds),
                        QStringLiteral("sslmode=") + sslMode()};
    if (!isLocalDatabaseHost(host) && !caFile.trimmed().isEmpty())
        options.append(QStringLiteral("sslrootcert=") + quotedOption(caFile.trimmed()));
    return options.join(QLatin1Char(';'));
}

QString ServerDatabase::clientToolDatabase() const
{
    return QStringLiteral("dbname=") + quotedOption(database.trimmed());
}

QProcessEnvironment ServerDatabase::clientToolEnvironment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("PGHOST"), host.trimmed());
    base.insert(QStringLiteral("PGPORT"), QString::number(port));
    base.insert(QStringLiteral("PGDATABASE"), database.trimmed());
    base.insert(QStringLiteral("PGUSER"), user.trimmed());
    base.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(kConnectTimeoutSeconds));
    base.insert(QStringLiteral("PGSSLMODE"), sslMode());
    // Removed first, so an inherited value never applies when no CA file is to be passed;
    // PGPASSWORD is treated the same.
    base.remove(QStringLiteral("PGSSLROOTCERT"));
    if (!isLocalDatabaseHost(host) && !caFile.trimmed().isEmpty())
        base.insert(QStringLiteral("PGSSLROOTCERT"), caFile.trimmed());
    base.remove(QStringLiteral("PGPASSWORD"));
    if (!password.isEmpty())
        base.insert(QStringLiteral("PGPASSWORD"), password);
    return base;
}

} // namespace dv
