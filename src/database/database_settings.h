#pragma once

#include "database/server_database.h"

namespace dv {

class SiteSettings;

// Where the agency's server database is, in section "Database" of the site settings:
// host, port, database, user and CA file; the password in the desktop keyring where
// one runs, otherwise in the site settings file, which only its owner can read. The
// password never reaches the configuration file, a log or the screen. No host or no
// database named: the agency's database is the file in the data folder.
class DatabaseSettingsStore
{
public:
    // `useKeyring` false keeps the password in the site settings file only.
    DatabaseSettingsStore(SiteSettings& site, bool useKeyring);

    // The saved settings, with the password. Throws dv::Error when the site settings
    // file exists but cannot be read.
    ServerDatabase load() const;
    // Saves everything; the password goes to the keyring when it takes it (its copy in
    // the site file is then emptied), else to the site file. Throws dv::Error.
    void save(const ServerDatabase& server);

    static QString section() { return QStringLiteral("Database"); }

private:
    SiteSettings& m_site;
    bool m_useKeyring;
};

} // namespace dv
