#pragma once

#include <QString>

namespace dv {

// Copies the database file at `databasePath` into `repairFolder` (made when missing) as
// AgencyDB-<yyyyMMdd-HHmmss>.db, byte for byte, without opening it as a database, so that
// a damaged file is copied as it is. The caller makes sure no write is in progress. Only
// the three newest copies are kept. Returns the copy's path; throws dv::Error.
QString makeSafetyCopy(const QString& databasePath, const QString& repairFolder);

} // namespace dv
