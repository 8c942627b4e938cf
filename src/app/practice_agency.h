#pragma once

#include <QString>

namespace dv {

// A practice agency: a complete application data directory with a realistic agency
// (profile, templates, dealers with contacts, received series, items changed in
// the vault), for a new clerk or anyone trying the program. Everything in it is
// entered through the program's own commands, so its stamps, history rows and
// counts are the ones the screens would have made; the stamps are spread over the
// months before the day it is made. Nobody is left signed in: the clerk signs in
// with any user ID.

// Why `folder` cannot take a practice agency: it exists and is not an empty folder.
// Empty when it can (a missing or empty folder).
QString practiceFolderRefusal(const QString& folder);

// Makes the practice agency in `folder` (see practiceFolderRefusal), dated from the
// current day of the clock. Throws dv::Error when a step fails; the folder is then
// left as it was found.
void makePracticeAgency(const QString& folder, const QString& programDirectory);

} // namespace dv
