/*
 * Backs up and restores an agency database held on a PostgreSQL server with the server's client
 * tools, pg_dump and pg_restore, run as child processes. A restore renames the agency's schema to
 * a fixed aside name, restores the dump into a fresh schema, and then either drops the aside
 * schema (keep) or renames it back (undo). A session-level advisory lock on the restore's own
 * connection marks a restore in progress. At start-up, finishPending tries the same lock without
 * waiting and resolves an aside schema left behind: it keeps the restored schema when that holds
 * tables, and otherwise puts the aside one back.
 */
#include "backup/server_dump.h"

#include "backup/database_snapshot.h"
#include "core/errors.h"
#include "database/db_connection.h"

#include <QProcess>
#include <memory>

namespace dv {

namespace {

// Six hours in milliseconds, the limit on a single tool run before it is killed.
constexpr int kToolTimeoutMs = 6 * 60 * 60 * 1000;

// Runs a client tool of the server with `arguments` (no shell); empty text on success,
// else its exit and its last words.
QString runTool(const ServerDatabase& server, const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(server.clientToolEnvironment(QProcessEnvironment::systemEnvironment()));
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is discarded, since pg_dump writes through --file; only standard error is
    // kept, for the failure text.
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(program, arguments, QIODevice::ReadOnly);
    if (!tool.waitForStarted())
        return QStringLiteral("%1 could not be started (is the server's client package installed?)")
            .arg(program);
    // On timeout the tool is killed and then waited for, so the QProcess is not destroyed while
    // the child is still running.
    if (!tool.waitForFinished(kToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return QStringLiteral("%1 did not finish in time").arg(program);
    }
    if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        return {};
    // Only the last 600 characters of the error output go into the message, which keeps its length
    // bounded.
    const QString said = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    return QStringLiteral("%1 failed (exit %2): %3").arg(program).arg(tool.exitCode()).arg(said.right(600));
}

// The schema that holds the agency's tables: the connection's own.
QString agencySchema(const DbConnection& db)
{
    // current_schema() is the first existing schema on the connection's search path; no row or an
    // empty name means there is none to work on.
    QSqlQuery q = db.exec(QStringLiteral("SELECT current_schema()"));
    if (!q.next() || q.value(0).toString().isEmpty())
        throw Error(QStringLiteral("The server names no schema for the agency's tables."));
    // The name goes through SqlDialect::sqlName because the DDL below splices it into the
    // statement text, where schema names cannot be bound parameters.
    return SqlDialect::sqlName(q.value(0).toString());
}

bool schemaExists(const DbConnection& db, const QString& schema)
{
    return db.exec(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {schema}).next();
}

bool schemaHoldsTables(const DbConnection& db, const QString& schema)
{
    return db.exec(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = ? LIMIT 1"), {schema}).next();
}

// The schema set aside takes the agency's place again; the restored one goes.
void putAsideBack(DbConnection& db)
{
    const QString schema = agencySchema(db);
    // The drop and the rename share one transaction, so if either fails, the agency's schema is
    // left as it was.
    runInTransaction(db, [&] {
        if (schemaExists(db, schema))
            db.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
        db.exec(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(ServerRestore::asideSchema(), schema));
    });
}

void dropAside(DbConnection& db)
{
    db.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(ServerRestore::asideSchema()));
}

QString finishPendingOn(DbConnection& db)
{
    if (!schemaExists(db, ServerRestore::asideSchema()))
        return {};
    // A restored schema that already holds tables means pg_restore committed, so the aside copy is
    // surplus. An empty agency schema means it did not commit, so the old schema returns.
    if (schemaHoldsTables(db, agencySchema(db))) {
        dropAside(db);
        return QStringLiteral("The restore of the server database cut short was finished.");
    }
    putAsideBack(db);
    return QStringLiteral("The restore of the server database cut short was undone.");
}

} // namespace

QString serverDumpEntryName()
{
    return QStringLiteral("DATA/AgencyDB.pgdump");
}

QString dumpServerDatabase(const ServerDatabase& server, const QString& target)
{
    // --exclude-schema keeps a leftover aside schema out of the dump. Owners and grants are left
    // out, so the dump restores under whatever role runs pg_restore.
    return runTool(server, QStringLiteral("pg_dump"),
                   {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                    QStringLiteral("--no-privileges"),
                    QStringLiteral("--exclude-schema=") + ServerRestore::asideSchema(),
                    QStringLiteral("--file=") + target});
}

QString serverDumpProblem(const QString& dump)
{
    // A default ServerDatabase is passed because --list only reads the file's table of contents
    // and needs no connection.
    return runTool(ServerDatabase{}, QStringLiteral("pg_restore"), {QStringLiteral("--list"), dump});
}

QString archivedDatabaseProblem(const QString& entryName, const QString& path,
                                const std::function<void(double fraction)>& fraction)
{
    // The entry name alone picks the check: the server dump entry goes to pg_restore, and any
    // other entry to the database-file integrity check, which is the only one that reports
    // fraction.
    if (entryName == serverDumpEntryName())
        return serverDumpProblem(path);
    return databaseIntegrityProblem(path, fraction);
}

ServerRestore::ServerRestore(ServerDatabase server) : m_server(std::move(server))
{
}

ServerRestore::~ServerRestore() = default;

QString ServerRestore::restore(const QString& dump)
{
    // Each restore gets a fresh connection. Because the advisory lock belongs to the session, it
    // lasts until m_db is reset in keep() or undo().
    m_db = std::make_unique<DbConnection>(m_server);
    // Held from here to keep() or undo(), so that no other PC takes this restore for one cut short.
    m_db->exec(QStringLiteral("SELECT pg_advisory_lock(?)"), {lockKey()});
    // This runs before the rename, so an aside schema left by an earlier killed restore is
    // resolved first and cannot collide with the new rename.
    finishPendingOn(*m_db);
    const QString schema = agencySchema(*m_db);
    runInTransaction(*m_db, [&] {
        m_db->exec(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(schema, asideSchema()));
        // A dump makes every schema it holds except the standard one, which every
        // database has from the start.
        if (schema == QLatin1String("public"))
            m_db->exec(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    });
    // pg_restore connects on its own, outside this connection's transactions. --single-transaction
    // makes its restore all or nothing, and --exit-on-error stops at the first error.
    const QString problem =
        runTool(m_server, QStringLiteral("pg_restore"),
                {QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                 QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                 QStringLiteral("--dbname=") + m_server.clientToolDatabase(), dump});
    // On failure the aside schema is put back and the connection, with its lock, is released
    // before the problem is returned.
    if (!problem.isEmpty())
        undo();
    return problem;
}

void ServerRestore::keep()
{
    dropAside(*m_db);
    m_db.reset();
}

void ServerRestore::undo()
{
    putAsideBack(*m_db);
    m_db.reset();
}

QString ServerRestore::finishPending(const ServerDatabase& server)
{
    DbConnection db(server);
    // pg_try_advisory_lock returns false at once instead of waiting when another session holds the
    // lock, so start-up never blocks behind a running restore.
    QSqlQuery free = db.exec(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {ServerRestore::lockKey()});
    if (!free.next() || !free.value(0).toBool())
        return {}; // a restore is under way from another PC
    return finishPendingOn(db);
}

} // namespace dv
