#include "core/app_environment.h"

#include "core/file_utils.h"

#include <QStandardPaths>

namespace dv {

TZEBApplication::TZEBApplication(const QString& programDirectory,
                                 const QString& applicationDataDirectory, Prompter& prompter)
    : m_programDir(withTrailingSlash(programDirectory))
    , m_appDataDir(withTrailingSlash(applicationDataDirectory))
{
    const QString inOrder[] = {importFolder(),       tablesExportFolder(),  dataFolder(),
                               baseFolder(),         engineNetworkFolder(), enginePrivateFolder(),
                               temporaryFolder(),    crfFolder(),           logsFolder(),
                               updatesFolder()};
    for (const QString& folder : inOrder)
        ForceFolder(folder, prompter);
}

QString TZEBApplication::chooseDataDirectory(const QString& commandLineDir)
{
    if (!commandLineDir.isEmpty())
        return withTrailingSlash(commandLineDir);
    const QString fromEnv = qEnvironmentVariable("DVAPC_HOME");
    if (!fromEnv.isEmpty())
        return withTrailingSlash(fromEnv);
    return withTrailingSlash(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/dvapc"));
}

QString TZEBApplication::importFolder() const
{
    if (m_appDataDir.isEmpty())
        return QString();
    return ParentFolder(m_appDataDir) + QStringLiteral("ZebImport/");
}

QString TZEBApplication::configFilePath() const
{
    return m_appDataDir + QStringLiteral("DVCONFIG.INI");
}

} // namespace dv
