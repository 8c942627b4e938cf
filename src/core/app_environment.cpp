/*
 * Derives the program's folder paths from the program and data directories and creates the
 * start-up folders on construction; chooseDataDirectory() picks the data directory before that.
 */
#include "core/app_environment.h"

#include "core/file_utils.h"

#include <QStandardPaths>

namespace dv {

AppEnvironment::AppEnvironment(const QString& programDirectory, const QString& applicationDataDirectory,
                               Prompter& prompter)
    : m_programDir(withTrailingSlash(programDirectory)),
      m_appDataDir(withTrailingSlash(applicationDataDirectory))
{
    // Import comes first and lies outside the data directory; DATA is created before its BASE, NET
    // and PRIV subfolders.
    const QString inOrder[] = {importFolder(),        tablesExportFolder(),  dataFolder(),      baseFolder(),
                               engineNetworkFolder(), enginePrivateFolder(), temporaryFolder(), crfFolder(),
                               logsFolder(),          updatesFolder()};
    for (const QString& folder : inOrder)
        forceFolder(folder, prompter);
}

QString AppEnvironment::chooseDataDirectory(const QString& commandLineDir)
{
    // With no --data-dir and DVAPC_HOME set to /srv/dv, the result is "/srv/dv/"; the XDG folder
    // is used only when both are empty.
    if (!commandLineDir.isEmpty())
        return withTrailingSlash(commandLineDir);
    const QString fromEnv = qEnvironmentVariable("DVAPC_HOME");
    if (!fromEnv.isEmpty())
        return withTrailingSlash(fromEnv);
    return withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/dvapc"));
}

QString AppEnvironment::importFolder() const
{
    // With no data directory there is nothing to place the import folder beside, so the result is
    // empty.
    if (m_appDataDir.isEmpty())
        return QString();
    return parentFolder(m_appDataDir) + QStringLiteral("ZebImport/");
}

QString AppEnvironment::configFilePath() const
{
    return m_appDataDir + QStringLiteral("DVCONFIG.INI");
}

} // namespace dv
