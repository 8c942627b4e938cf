#pragma once

#include <QString>

namespace dv {
class DbConnection;
}

namespace dv::test {

// Makes the database refuse `event` ("INSERT", "UPDATE" or "DELETE") on `table` with
// `message`, for every row or only where `condition` holds (it names the new row as
// NEW): a failure in the middle of a command, on either engine.
void refuseChanges(dv::DbConnection& db, const QString& name, const QString& event, const QString& table,
                   const QString& message, const QString& condition = QString());

} // namespace dv::test
