/*
 * Wraps one named Qt SQL connection, either to an agency database file or to a server, and turns
 * driver failures into dv::Error messages. Before an existing file is opened, it is checked for a
 * readable, non-empty file with the dialect's signature, so an unusable file is never changed.
 * Statements are run either unprepared, prepared, or from the per-connection StatementCache.
 * Nested transactions share one counter, so only the outermost begin and commit reach the
 * database. Transaction and runInTransaction drive that counter.
 */
#include "database/db_connection.h"

#include "core/data_folder_access.h"
#include "core/errors.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <sys/stat.h>

namespace dv {

namespace {

QString nextConnectionName()
{
    // The counter is atomic, so connections made on different threads still get distinct names:
    // the first is "AgencyDB-0", the next "AgencyDB-1".
    static QAtomicInt counter;
    return QStringLiteral("AgencyDB-%1").arg(counter.fetchAndAddRelaxed(1));
}

// A failed statement's error; one the disk caused says so plainly instead.
Error sqlError(const QString& what, const QSqlError& error, const QSqlDriver* driver)
{
    // storageProblemText gives an empty text for errors the disk did not cause; those fall through
    // to the statement and the driver's own text.
    if (driver)
        if (const QString plain = storageProblemText(driver->dbmsType(), error); !plain.isEmpty())
            return Error(plain);
    return Error(QStringLiteral("%1: %2").arg(what, error.text()));
}

// Only Unreadable and NotAnAgency use `detail`.
QString problemText(const QString& path, DatabaseFileError::Problem problem, const QString& detail)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (problem) {
    case DatabaseFileError::Problem::Empty:
        return QStringLiteral("The agency database %1 is empty (0 bytes).").arg(file);
    case DatabaseFileError::Problem::Unreadable:
        return QStringLiteral("The agency database %1 cannot be read: %2.").arg(file, detail);
    case DatabaseFileError::Problem::NotADatabase:
        return QStringLiteral("The agency database %1 is not a database file.").arg(file);
    case DatabaseFileError::Problem::NotAnAgency:
        return QStringLiteral("The agency database %1 is not the database of an agency: %2.")
            .arg(file, detail);
    }
    return {};
}

// The lines are separated by "\r", and the remedies are joined by ", or" each on its own line.
QString unusableFileMessage(const QString& path, DatabaseFileError::Problem problem, const QString& detail)
{
    return problemText(path, problem, detail) +
           QStringLiteral("\rIt has been left as it is. To go on, either\r") +
           DatabaseFileError::remedies().join(QStringLiteral(", or\r")) +
           QStringLiteral(".\rThe program will now close.");
}

// Checks an existing database file without changing it; throws DatabaseFileError
// when it cannot be the database.
void checkExistingFile(const QString& path, const SqlDialect& dialect)
{
    // The order matters: an unreadable file is reported before its size is asked, and only the
    // first signature.size() bytes are read. A shorter file reads fewer bytes and therefore fails
    // the comparison.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseFileError(path, DatabaseFileError::Problem::Unreadable, file.errorString());
    if (file.size() == 0)
        throw DatabaseFileError(path, DatabaseFileError::Problem::Empty);
    const QByteArray signature = dialect.fileSignature();
    if (file.read(signature.size()) != signature)
        throw DatabaseFileError(path, DatabaseFileError::Problem::NotADatabase);
}

} // namespace

// The full message is built here, so the text of Error already holds the remedies, while problem()
// lets callers branch on the cause.
DatabaseFileError::DatabaseFileError(const QString& path, Problem problem, const QString& detail)
    : Error(unusableFileMessage(path, problem, detail)), m_problem(problem)
{
}

QStringList DatabaseFileError::remedies()
{
    // Each way out on a line of its own, so that later ways (a restore from the
    // command line) join the list.
    return {QStringLiteral("- move it out of that folder, and the next start begins a new, empty agency"),
            QStringLiteral("- put back AgencyDB.db from a backup archive")};
}

DbConnection::DbConnection(const QString& path, std::unique_ptr<SqlDialect> dialect)
    : DbConnection(path, std::move(dialect), false)
{
}

std::unique_ptr<DbConnection> DbConnection::openReadOnly(const QString& path,
                                                         std::unique_ptr<SqlDialect> dialect)
{
    // Without this check, openFile would treat a missing path as a new database and create it.
    if (!QFileInfo::exists(path))
        throw DatabaseFileError(path, DatabaseFileError::Problem::Unreadable,
                                QStringLiteral("the file does not exist"));
    return std::unique_ptr<DbConnection>(new DbConnection(path, std::move(dialect), true));
}

// The connection is registered under its unique name before it is opened. Its options are joined
// with ";", so dialect options "X" become "X;QSQLITE_OPEN_READONLY".
DbConnection::DbConnection(const QString& path, std::unique_ptr<SqlDialect> dialect, bool readOnly)
    : m_name(nextConnectionName()), m_path(path), m_dialect(std::move(dialect)), m_readOnly(readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
    db.setDatabaseName(path);
    QString options = m_dialect->fileConnectOptions();
    if (readOnly)
        options +=
            (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    // A constructor that throws runs no destructor, so close() is called here to remove the
    // registered connection before the error goes on.
    try {
        open();
    } catch (...) {
        close();
        throw;
    }
}

// m_path holds the server's description rather than anything with the password, so error messages
// that name m_path never show it.
DbConnection::DbConnection(const ServerDatabase& server)
    : m_name(nextConnectionName()), m_path(server.description()), m_dialect(makePostgresDialect()),
      m_server(server)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
    db.setHostName(server.host.trimmed());
    db.setPort(server.port);
    db.setDatabaseName(server.database.trimmed());
    db.setUserName(server.user.trimmed());
    db.setPassword(server.password);
    db.setConnectOptions(server.connectOptions());
    try {
        open();
    } catch (...) {
        close();
        throw;
    }
}

void DbConnection::open()
{
    if (onServer())
        openServer();
    else
        openFile();
}

void DbConnection::openServer()
{
    // The connection is fetched without opening it, so a failed sign-on is caught here and
    // reported with its driver error.
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.open())
        throw sqlError(QStringLiteral("Cannot sign on to the database %1").arg(m_path), db.lastError(),
                       db.driver());
    for (const QString& statement : m_dialect->connectionSetup())
        exec(statement);
}

void DbConnection::openFile()
{
    const QFileInfo info(m_path);
    // A dangling symlink does not exist as a file but is still a link, so it is checked as an
    // existing file and fails as Unreadable instead of becoming a new database through the link.
    const bool isNew = !info.exists() && !info.isSymLink();
    if (!isNew)
        checkExistingFile(m_path, *m_dialect);
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    // This must be taken just before open(), because opening creates a missing file.
    const bool created = !QFileInfo::exists(m_path);
    if (!db.open())
        throw sqlError(QStringLiteral("Cannot open the database %1").arg(m_path), db.lastError(),
                       db.driver());
    // A new database file is for the owner (and a shared data folder's group) only,
    // before anything is written to it; its journal takes the same mode.
    if (created && QFileInfo::exists(m_path))
        ::chmod(QFile::encodeName(m_path).constData(), privateFileMode(folderSharing(info.absolutePath())));
    // A read-only connection runs no setup statements at all, not even the per-connection ones.
    if (m_readOnly)
        return;
    for (const QString& statement : m_dialect->connectionSetup())
        exec(statement);
    // Schema setup runs only for a file this open created.
    if (created)
        for (const QString& statement : m_dialect->newDatabaseSetup())
            exec(statement);
}

void DbConnection::release()
{
    // Closing inside a transaction would drop its pending work, so release() refuses while m_depth
    // is above zero.
    if (m_depth > 0)
        throw Error(QStringLiteral("The database cannot be released while a command is running"));
    // Cached statements are cleared because they were prepared on the connection being closed.
    m_cache.clear();
    QSqlDatabase::database(m_name, false).close();
}

void DbConnection::reopen()
{
    // An already open connection is left as it is, so reopen() after a failed release is harmless.
    if (!QSqlDatabase::database(m_name, false).isOpen())
        open();
}

void DbConnection::close()
{
    // The inner block lets the local QSqlDatabase handle go out of scope before removeDatabase,
    // which Qt expects to see with no handle still in use. A transaction still open is rolled
    // back, not left to the driver.
    m_cache.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (m_depth > 0)
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

DbConnection::~DbConnection()
{
    close();
}

QSqlDatabase DbConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

namespace {

// The key an INSERT ... RETURNING gave back; the statement is done with afterwards.
int returnedKey(QSqlQuery& insert)
{
    // With no row back, the statement had no RETURNING or inserted nothing. finish() then frees
    // the statement for the next one on the connection.
    if (!insert.next())
        throw Error(QStringLiteral("The new row's key did not come back: %1").arg(insert.lastQuery()));
    const int key = insert.value(0).toInt();
    insert.finish();
    return key;
}

// `sql` prepared on `db`; forward-only statements keep no rows already read.
QSqlQuery prepared(const QSqlDatabase& db, const QString& sql, bool forwardOnly)
{
    QSqlQuery q(db);
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(sql))
        throw sqlError(sql, q.lastError(), q.driver());
    return q;
}

} // namespace

QSqlQuery DbConnection::prepare(const QString& sql) const
{
    return prepared(database(), sql, false);
}

void DbConnection::run(QSqlQuery& query)
{
    if (!query.exec())
        throw sqlError(query.lastQuery(), query.lastError(), query.driver());
}

QSqlQuery& DbConnection::cached(const QString& sql) const
{
    if (QSqlQuery* kept = m_cache.find(sql))
        return *kept;
    return m_cache.keep(sql, prepare(sql));
}

QSqlQuery DbConnection::prepareReading(const QString& sql) const
{
    // File connections read forward only. Server connections do not, so their rows are all fetched
    // before another statement runs.
    return prepared(database(), sql, !onServer());
}

QSqlQuery DbConnection::exec(const QString& sql, const QVariantList& params) const
{
    // Without parameters the text is run unprepared, which statements that change the schema need
    // on the server.
    if (params.isEmpty()) {
        QSqlQuery q(database());
        if (!q.exec(sql))
            throw sqlError(sql, q.lastError(), q.driver());
        return q;
    }
    QSqlQuery q = prepare(sql);
    // Values are bound by position, in the order of the `?` placeholders.
    for (const QVariant& p : params)
        q.addBindValue(p);
    run(q);
    return q;
}

int DbConnection::insertRow(const QString& sql, const QVariantList& params) const
{
    QSqlQuery insert = exec(sql, params);
    return returnedKey(insert);
}

int DbConnection::runInsert(QSqlQuery& insert)
{
    run(insert);
    return returnedKey(insert);
}

bool DbConnection::tableExists(const QString& table) const
{
    return m_dialect->tableExists(database(), table);
}

QStringList DbConnection::columnNames(const QString& table) const
{
    return m_dialect->columnNames(database(), table);
}

void DbConnection::begin()
{
    // Only the first begin sends the begin statement. m_failed starts fresh for each outermost
    // transaction.
    if (m_depth++ > 0)
        return;
    m_failed = false;
    QSqlQuery q(database());
    if (!q.exec(m_dialect->beginStatement())) {
        // The depth is reset, so a later begin tries again instead of thinking a transaction is
        // open.
        m_depth = 0;
        throw sqlError(QStringLiteral("Cannot begin a transaction"), q.lastError(), q.driver());
    }
}

void DbConnection::commit()
{
    // For example, at depth 2 the inner commit only drops the depth to 1, and the outer commit
    // drops it to 0 and commits.
    if (--m_depth > 0)
        return;
    // An inner scope that rolled back marks the whole transaction failed, so the outermost commit
    // rolls back and throws instead.
    if (m_failed) {
        database().rollback();
        throw Error(QStringLiteral("The command was rolled back because one of its steps failed."));
    }
    if (!database().commit()) {
        // The error is read before the rollback, which would otherwise replace lastError.
        const QSqlError error = database().lastError();
        database().rollback();
        throw sqlError(QStringLiteral("Cannot commit"), error, database().driver());
    }
}

void DbConnection::rollback()
{
    // An inner rollback only marks the failure, and the real rollback waits for the outermost
    // level.
    if (--m_depth > 0) {
        m_failed = true;
        return;
    }
    database().rollback();
}

Transaction::Transaction(DbConnection& db) : m_db(db)
{
    m_db.begin();
}

Transaction::~Transaction()
{
    // Only a scope left without commit() rolls back.
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    // m_done is set before committing, so a commit that throws (having already rolled back and
    // lowered the depth) is not rolled back a second time by the destructor.
    m_done = true;
    m_db.commit();
}

} // namespace dv
