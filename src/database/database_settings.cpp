/*
 * Reads and writes the settings of a server database in the "Database" section of the site
 * settings, with the password kept in the desktop keyring when one is used. The keyring entry is
 * keyed by the server's description, so load() can find the password only after host, port,
 * database and user are known. save() empties the password in the site file whenever the keyring
 * takes it.
 */
#include "database/database_settings.h"

#include "core/keyring.h"
#include "core/site_settings.h"

namespace dv {

namespace {

namespace key {
const QString host = QStringLiteral("Host");
const QString port = QStringLiteral("Port");
const QString database = QStringLiteral("Database");
const QString user = QStringLiteral("User");
const QString caFile = QStringLiteral("CA File");
const QString password = QStringLiteral("Password");
} // namespace key

const QString kKeyringService = QStringLiteral("DV Tagdesk database");
constexpr int kDefaultPort = 5432;

} // namespace

DatabaseSettingsStore::DatabaseSettingsStore(SiteSettings& site, bool useKeyring)
    : m_site(site), m_useKeyring(useKeyring)
{
}

ServerDatabase DatabaseSettingsStore::load() const
{
    // Every read goes to the same section, and a missing key gives an empty text.
    const auto read = [&](const QString& k) { return m_site.value(k, QString(), section()); };
    ServerDatabase s;
    s.host = read(key::host).trimmed();
    bool ok = false;
    const int port = read(key::port).trimmed().toInt(&ok);
    // A port that is not a number or is out of range falls back to the default: "abc", "" and
    // "70000" all give 5432.
    s.port = ok && port > 0 && port < 65536 ? port : kDefaultPort;
    s.database = read(key::database).trimmed();
    s.user = read(key::user).trimmed();
    s.caFile = read(key::caFile).trimmed();
    // Without a usable server (as ServerDatabase::isSet judges it), no password is looked up, and
    // the keyring is not asked either.
    if (!s.isSet())
        return s;
    s.password = read(key::password);
    // A password in the site file takes precedence, and the keyring is asked only when that one is
    // empty.
    if (s.password.isEmpty() && m_useKeyring)
        s.password = keyringSecret(kKeyringService, s.description());
    return s;
}

void DatabaseSettingsStore::save(const ServerDatabase& server)
{
    ServerDatabase s = server;
    s.host = s.host.trimmed();
    s.database = s.database.trimmed();
    s.user = s.user.trimmed();
    const auto write = [&](const QString& k, const QString& v) { m_site.setValue(k, v, section()); };
    write(key::host, s.host);
    write(key::port, QString::number(s.port));
    write(key::database, s.database);
    write(key::user, s.user);
    write(key::caFile, s.caFile.trimmed());
    // The keyring is tried first; if it refuses or is not used, the password is written to the
    // site file instead.
    if (m_useKeyring && storeKeyringSecret(kKeyringService, s.description(), s.password)) {
        write(key::password, QString());
        return;
    }
    write(key::password, s.password);
}

} // namespace dv
