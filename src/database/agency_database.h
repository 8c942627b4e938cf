#pragma once

#include "database/db_connection.h"

#include <memory>

namespace dv {

class AppEnvironment;

// The connection to the agency's database: the server database named in section
// "Database" of the site settings, else AgencyDB.db in the data folder. A server
// that is named but cannot be reached is an error, never a reason to fall back to
// the file. Throws dv::Error.
std::unique_ptr<DbConnection> openAgencyDatabase(const AppEnvironment& environment);

// The server database named in the site settings (not set when there is none).
// Throws dv::Error when the site settings cannot be read.
ServerDatabase agencyServerDatabase(const AppEnvironment& environment);

// Makes every table of the agency, with its indexes and later fields, in `db`, in one
// transaction. Throws dv::Error, leaving `db` as it was, when `db` already holds any
// table or a statement fails.
void createAgencySchema(DbConnection& db);

} // namespace dv
