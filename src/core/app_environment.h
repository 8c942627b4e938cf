#pragma once

#include <QString>

namespace dv {

class Prompter;

// The folder layout of the program. Every path is computed once from two bases
// and never changes while the program runs; folder paths end in "/".
//
//  - program directory: the folder of the program's product files (see
//    productFilesDirectory), beside the executable or where the package installs them;
//  - application data directory: the folder named by --data-dir, else by the
//    environment variable DVAPC_HOME, else "dvapc" in the user's XDG data folder.
class AppEnvironment
{
public:
    // Computes every path and creates the folders that exist from the start, in
    // this order: import, tables-export, data, base, engine network, engine
    // private, temporary, CRF, logs, updates.
    AppEnvironment(const QString& programDirectory, const QString& applicationDataDirectory,
                   Prompter& prompter);

    // The application data directory chosen by the rule above. `commandLineDir`
    // is the value of --data-dir (empty when not given).
    static QString chooseDataDirectory(const QString& commandLineDir);

    const QString& programDirectory() const { return m_programDir; }
    const QString& applicationDataDirectory() const { return m_appDataDir; }
    QString dataFolder() const { return m_appDataDir + QStringLiteral("DATA/"); }
    QString baseFolder() const { return m_appDataDir + QStringLiteral("DATA/BASE/"); }
    QString engineNetworkFolder() const { return m_appDataDir + QStringLiteral("DATA/NET"); }
    QString enginePrivateFolder() const { return m_appDataDir + QStringLiteral("DATA/PRIV"); }
    QString temporaryFolder() const { return m_appDataDir + QStringLiteral("TEMP/"); }
    QString tablesExportFolder() const { return m_appDataDir + QStringLiteral("TBLS/"); }
    QString crfFolder() const { return m_appDataDir + QStringLiteral("CRF/"); }
    QString logsFolder() const { return m_appDataDir + QStringLiteral("LOGS/"); }
    QString updatesFolder() const { return m_appDataDir + QStringLiteral("UPDATES/"); }
    // Beside the application data directory, as the shared import drop.
    QString importFolder() const;
    // Not created at start; ProductTexts creates them each time they are asked for.
    QString archiveFolder() const { return m_appDataDir + QStringLiteral("Archive/"); }
    QString reportsFolder() const { return m_appDataDir + QStringLiteral("Reports/"); }
    // The configuration file: "DV" + "CONFIG.INI" in the application data directory.
    QString configFilePath() const;
    // The file of site settings that are not for the configuration file (secrets).
    QString siteSettingsPath() const { return m_appDataDir + QStringLiteral("DVSITE.INI"); }

private:
    QString m_programDir;
    QString m_appDataDir;
};

} // namespace dv
