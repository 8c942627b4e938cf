#include "database/server_database.h"

#include <QHostAddress>
#include <QStringList>

namespace dv {

namespace {

// A connection option value in single quotes, with quotes and backslashes escaped.
QString quotedOption(const QString& value)
{
    QString escaped = value;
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
    return !address.isNull() && address.isLoopback();
}

QString ServerDatabase::description() const
{
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

QString ServerDatabase::connectOptions() const
{
    QStringList options{QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds)};
    if (isLocalDatabaseHost(host)) {
        options.append(QStringLiteral("sslmode=prefer"));
    } else {
        options.append(QStringLiteral("sslmode=verify-full"));
        if (!caFile.trimmed().isEmpty())
            options.append(QStringLiteral("sslrootcert=") + quotedOption(caFile.trimmed()));
    }
    return options.join(QLatin1Char(';'));
}

} // namespace dv
