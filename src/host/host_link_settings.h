#pragma once

#include "core/keyring.h"
#include "host/host_link.h"

#include <QString>

namespace dv {

class SiteSettings;

// Where the host link's settings live: the URL, user, key file, CA file, trusted host
// key and the switch for FTP without TLS in the site settings (section "SITE"); the
// password in the desktop keyring where one runs, otherwise in the site settings file,
// which only its owner can read. The password never reaches the configuration file,
// a log or the screen.
class HostLinkSettingsStore
{
public:
    // `useKeyring` false keeps the password in the site settings file only.
    HostLinkSettingsStore(SiteSettings& site, bool useKeyring);

    // The saved settings, with the password. Throws dv::Error when the site settings
    // file exists but cannot be read.
    HostLinkSettings load() const;
    // Saves everything; the password goes to the keyring when it takes it (its copy in
    // the site file is then emptied), else to the site file. Throws dv::Error.
    void save(const HostLinkSettings& settings);

private:
    SiteSettings& m_site;
    bool m_useKeyring;
};

} // namespace dv
