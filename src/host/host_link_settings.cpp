/*
 * Reads and writes the host link settings as site settings values under fixed keys, keeping the
 * password in the keyring when one is used. load fills the fields from the site values and asks
 * the keyring only when the site copy of the password is empty. save writes every field and
 * empties the site copy once the keyring has taken the password.
 */
#include "host/host_link_settings.h"

#include "core/keyring.h"
#include "core/site_settings.h"

namespace dv {

namespace {

namespace key {
const QString url = QStringLiteral("Host URL");
const QString user = QStringLiteral("Host User");
const QString keyFile = QStringLiteral("Host Key File");
const QString caFile = QStringLiteral("Host CA File");
const QString hostKey = QStringLiteral("Host Key");
const QString plainFtp = QStringLiteral("Host Plain FTP");
const QString password = QStringLiteral("Host Password");
} // namespace key

const QString kKeyringService = QStringLiteral("DV Tagdesk host link");

} // namespace

HostLinkSettingsStore::HostLinkSettingsStore(SiteSettings& site, bool useKeyring)
    : m_site(site), m_useKeyring(useKeyring)
{
}

HostLinkSettings HostLinkSettingsStore::load() const
{
    HostLinkSettings s;
    s.url = m_site.value(key::url);
    s.user = m_site.value(key::user);
    s.keyFile = m_site.value(key::keyFile);
    s.caFile = m_site.value(key::caFile);
    s.hostKey = m_site.value(key::hostKey);
    // Only the exact text "1" turns plain FTP on; a missing or any other value reads as off.
    s.plainFtpAllowed = m_site.value(key::plainFtp) == QLatin1String("1");
    s.password = m_site.value(key::password);
    // A password still in the site file wins over the keyring's; save empties that copy whenever
    // the keyring takes it, so the two do not compete.
    if (s.password.isEmpty() && m_useKeyring)
        s.password = keyringSecret(kKeyringService, key::password);
    return s;
}

void HostLinkSettingsStore::save(const HostLinkSettings& s)
{
    m_site.setValue(key::url, s.url.trimmed());
    m_site.setValue(key::user, s.user);
    m_site.setValue(key::keyFile, s.keyFile);
    m_site.setValue(key::caFile, s.caFile);
    m_site.setValue(key::hostKey, s.hostKey);
    m_site.setValue(key::plainFtp, s.plainFtpAllowed ? QStringLiteral("1") : QStringLiteral("0"));
    // The site copy is cleared only after the keyring accepted the password; if storing fails, the
    // password falls through to the site file rather than being lost.
    if (m_useKeyring && storeKeyringSecret(kKeyringService, key::password, s.password)) {
        m_site.setValue(key::password, QString());
        return;
    }
    m_site.setValue(key::password, s.password);
}

} // namespace dv
