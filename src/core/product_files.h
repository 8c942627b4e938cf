#pragma once

#include <QString>

namespace dv {

// The folder of the program's product files (the product texts and the About box's
// credit lines): beside the executable in a build tree, else ../share/dvtagdesk
// relative to it, where the installed package puts them. `programDirectory` is the
// folder of the running executable; when neither folder holds the product texts the
// answer is `programDirectory`, so that a message names the place beside the executable.
// The answer ends in "/".
QString productFilesDirectory(const QString& programDirectory);

} // namespace dv
