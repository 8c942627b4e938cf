/*
 * Picks the folder that holds the string resource file, looking beside the executable before
 * looking in the installed share folder.
 */
#include "core/product_files.h"

#include "core/file_utils.h"
#include "core/string_resources.h"

#include <QDir>
#include <QFileInfo>

namespace dv {

QString productFilesDirectory(const QString& programDirectory)
{
    const QString besideProgram = withTrailingSlash(programDirectory);
    const QString installed =
        withTrailingSlash(QDir::cleanPath(besideProgram + QStringLiteral("../share/dvtagdesk")));
    // The order matters: a copy in the build tree wins over an installed one. For example,
    // "/usr/bin/" becomes "/usr/share/dvtagdesk/" after cleanPath.
    for (const QString& folder : {besideProgram, installed}) {
        if (QFileInfo(folder + QLatin1String(StringResources::fileName)).isFile())
            return folder;
    }
    return besideProgram;
}

} // namespace dv
