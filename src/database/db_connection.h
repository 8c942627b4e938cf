#pragma once

#include "core/errors.h"
#include "database/server_database.h"
#include "database/sql_dialect.h"
#include "database/statement_cache.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <type_traits>

namespace dv {

// An existing database file that cannot be used: empty, unreadable, or not a
// database of the engine. The file has been neither opened nor changed; the message
// says what it is and what the clerk can do.
class DatabaseFileError : public Error
{
public:
    enum class Problem { Empty, Unreadable, NotADatabase, NotAnAgency };

    DatabaseFileError(const QString& path, Problem problem, const QString& detail = QString());
    Problem problem() const { return m_problem; }

    // What the clerk can do about an unusable database file, one line each.
    static QStringList remedies();

private:
    Problem m_problem;
};

// One open connection to the agency database, under a connection name of its own
// so that several can live side by side. Runs statements with bound values only,
// and counts nested transactions so that only the outermost one commits.
class DbConnection
{
public:
    // Opens `path` and applies the dialect's connection settings; throws dv::Error.
    // A missing file becomes a new database; an existing one that is empty, cannot
    // be read or is not a database of the dialect's engine is left untouched and
    // throws DatabaseFileError.
    DbConnection(const QString& path, std::unique_ptr<SqlDialect> dialect);
    // Opens the existing file at `path` for reading only: nothing is written to it,
    // not even the connection's settings. Throws as above; a missing file is an error.
    static std::unique_ptr<DbConnection> openReadOnly(const QString& path,
                                                      std::unique_ptr<SqlDialect> dialect);
    // Signs on to the agency database on a server; throws dv::Error naming the server
    // (never the password) when that fails.
    explicit DbConnection(const ServerDatabase& server);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    QSqlDatabase database() const;
    const SqlDialect& dialect() const { return *m_dialect; }
    // The database file, or the description of the server database.
    const QString& path() const { return m_path; }
    bool onServer() const { return !m_dialect->storesInFile(); }
    // The server database signed on to (not set for a database file).
    const ServerDatabase& server() const { return m_server; }

    // Prepares and runs `sql` with `params` bound in order (without any, runs it as
    // it stands: the server prepares no statement that changes the schema); throws
    // dv::Error.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {}) const;
    // A prepared statement to run many times; throws dv::Error.
    QSqlQuery prepare(const QString& sql) const;
    // A prepared statement whose rows are read once, front to back, while other statements
    // may run on the connection. SQLite hands them over one by one; the server's row-by-row
    // reading would end at the next statement, so there they come all at once.
    QSqlQuery prepareReading(const QString& sql) const;
    static void run(QSqlQuery& query); // runs a prepared statement; throws dv::Error
    // The statement of `sql`, prepared the first time it is asked for on this connection
    // and reused after that (until the connection is released or closed); its values are
    // bound again before each run. Throws dv::Error.
    QSqlQuery& cached(const QString& sql) const;
    // How many statements the connection keeps prepared.
    int cachedStatements() const { return m_cache.size(); }
    // Runs `sql`, an INSERT of one row ending in "RETURNING" its counting key, with
    // `params` bound; gives the key the row got. The statement itself answers, on every
    // engine, where the connection's last inserted id would be a guess on the server.
    int insertRow(const QString& sql, const QVariantList& params) const;
    // Runs a prepared INSERT of one row ending in "RETURNING" its key; gives the key.
    static int runInsert(QSqlQuery& insert);

    bool tableExists(const QString& table) const;
    QStringList columnNames(const QString& table) const;

    bool inTransaction() const { return m_depth > 0; }

    // Closes the database file, so that it can be replaced underneath (a restore),
    // and opens the same path again. The views keep this object throughout; they
    // must be closed while the file is released. release() throws dv::Error inside
    // a transaction; reopen() throws as the constructor does.
    void release();
    void reopen();

private:
    friend class Transaction;
    void open();
    void openFile();
    void openServer();
    void close();
    DbConnection(const QString& path, std::unique_ptr<SqlDialect> dialect, bool readOnly);
    void begin();
    void commit();
    void rollback();

    QString m_name;
    QString m_path;
    std::unique_ptr<SqlDialect> m_dialect;
    ServerDatabase m_server;
    int m_depth = 0;
    bool m_failed = false;
    bool m_readOnly = false;
    mutable StatementCache m_cache;
};

// A scoped transaction: commits on commit(), rolls back when it goes out of scope
// without one. Nested scopes join the outermost, which alone reaches the database;
// an inner scope left without commit makes the outer commit fail.
class Transaction
{
public:
    explicit Transaction(DbConnection& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    DbConnection& m_db;
    bool m_done = false;
};

// Runs `command` in one transaction: committed (on disk) when it returns, rolled
// back when it throws; the exception goes on to the application-wide handler.
template <typename F> auto runInTransaction(DbConnection& db, F&& command)
{
    Transaction t(db);
    if constexpr (std::is_void_v<decltype(command())>) {
        command();
        t.commit();
    } else {
        auto result = command();
        t.commit();
        return result;
    }
}

} // namespace dv
