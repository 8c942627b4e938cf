#pragma once

#include <QString>

namespace dv {

class DbConnection;

// Copies the database file at `databasePath` into `repairFolder` (made when missing) as
// AgencyDB-<yyyyMMdd-HHmmss>.db, byte for byte, without opening it as a database, so that
// a damaged file is copied as it is. The caller makes sure no write is in progress. Only
// the three newest copies are kept. Returns the copy's path; throws dv::Error.
QString makeSafetyCopy(const QString& databasePath, const QString& repairFolder);

// The safety copy of the agency's database `db` before a purge: of a database file as
// above; of an agency on a server the server's own dump (pg_dump), AgencyDB-<stamp>.pgdump,
// the three newest kept. Returns the copy's path; throws dv::Error.
QString makeAgencySafetyCopy(const DbConnection& db, const QString& repairFolder);

} // namespace dv
