#pragma once

#include "database/server_database.h"

#include <QString>
#include <functional>
#include <memory>

namespace dv {

class DbConnection;

// The archive entry that holds the database of an agency on a server: the server's own
// dump of it in pg_dump's custom format, which pg_restore reads back. It sits beside
// where the database file of a one-PC agency would be.
QString serverDumpEntryName();

// Dumps the agency's database on `server` into the file `target` (pg_dump -Fc). The
// tools run without a shell, with the connection and the password in their
// environment only. Returns an empty text, or why it failed.
QString dumpServerDatabase(const ServerDatabase& server, const QString& target);

// Whether `dump` is a whole dump pg_restore can read (its table of contents). Returns
// an empty text, or what is wrong.
QString serverDumpProblem(const QString& dump);

// Whether the archived database `path`, extracted from the entry `entryName`, is sound:
// the integrity check of a database file, or pg_restore's reading of a server dump.
// `fraction` follows a long check. Returns an empty text, or what is wrong.
QString archivedDatabaseProblem(const QString& entryName, const QString& path,
                                const std::function<void(double fraction)>& fraction = {});

// Puts the agency's database on a server back from a dump, all or nothing. restore()
// moves the agency's schema aside under a name of its own, makes the schema anew and
// restores the dump into it in one transaction; when that fails, the schema set aside
// comes back. After a restore, keep() drops the schema set aside, or undo() puts it back
// in place of the restored one (when the rest of the restore failed). Whatever a kill
// leaves half done is finished or undone by finishPending().
class ServerRestore
{
public:
    explicit ServerRestore(ServerDatabase server);
    ~ServerRestore();
    ServerRestore(const ServerRestore&) = delete;
    ServerRestore& operator=(const ServerRestore&) = delete;

    // Returns an empty text, or why nothing was restored. Throws dv::Error when the
    // server cannot be reached. From here to keep() or undo() the restore holds a lock
    // on the server that keeps finishPending() of other PCs away.
    QString restore(const QString& dump);
    // After a restore that succeeded. Throws dv::Error.
    void keep();
    // After a restore that succeeded. Throws dv::Error.
    void undo();

    // At start-up: a restored schema with the schema set aside beside it is kept; a
    // schema set aside beside an empty one is put back; nothing is done while a restore
    // is under way from another PC. Returns what was done, or an empty text when there
    // was nothing to do. Throws dv::Error.
    static QString finishPending(const ServerDatabase& server);
    static QString asideSchema() { return QStringLiteral("dv_restore_previous"); }
    // The server's advisory lock a restore holds from its start to its end ("DVRST").
    static qint64 lockKey() { return 0x4456525354; }

private:
    ServerDatabase m_server;
    std::unique_ptr<DbConnection> m_db; // holds the lock while a restore is under way
};

} // namespace dv
