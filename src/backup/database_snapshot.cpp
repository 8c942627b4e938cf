#include "backup/database_snapshot.h"

#include <QFile>
#include <sqlite3.h>

namespace dv {

namespace {

// Pages copied per step: small enough that the progress moves many times a second.
constexpr int kPagesPerStep = 1024;

class SqliteHandle
{
public:
    SqliteHandle(const QString& path, int flags)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (m_rc == SQLITE_OK)
            sqlite3_busy_timeout(m_db, 5000);
    }
    ~SqliteHandle() { sqlite3_close(m_db); }
    SqliteHandle(const SqliteHandle&) = delete;
    SqliteHandle& operator=(const SqliteHandle&) = delete;

    bool ok() const { return m_rc == SQLITE_OK; }
    sqlite3* get() const { return m_db; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

} // namespace

QString snapshotDatabase(const QString& source, const QString& target,
                         const std::function<void(double)>& fraction)
{
    QFile::remove(target);
    SqliteHandle from(source, SQLITE_OPEN_READONLY);
    if (!from.ok())
        return from.error();
    SqliteHandle to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!to.ok())
        return to.error();
    // A read transaction held over the whole copy: writers wait for it (their busy
    // timeout) instead of changing pages already copied, which would make SQLite
    // start the copy over, again and again under a steady writer.
    if (sqlite3_exec(from.get(), "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return from.error();
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup) {
        sqlite3_exec(from.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return to.error();
    }
    int rc = SQLITE_OK;
    int busyTries = 0;
    do {
        rc = sqlite3_backup_step(backup, kPagesPerStep);
        if (fraction) {
            const int total = sqlite3_backup_pagecount(backup);
            fraction(total > 0 ? double(total - sqlite3_backup_remaining(backup)) / total : 1.0);
        }
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
    } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++busyTries < 1500));
    sqlite3_backup_finish(backup);
    sqlite3_exec(from.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(rc));
    return {};
}

QString databaseIntegrityProblem(const QString& path)
{
    if (!QFile::exists(path))
        return QStringLiteral("the database file is missing");
    SqliteHandle db(path, SQLITE_OPEN_READONLY);
    if (!db.ok())
        return db.error();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
        return db.error();
    QString problem;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const QString line =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        if (line != QStringLiteral("ok"))
            problem += (problem.isEmpty() ? QString() : QStringLiteral("; ")) + line;
    }
    if (rc != SQLITE_DONE && problem.isEmpty())
        problem = db.error();
    sqlite3_finalize(statement);
    return problem;
}

} // namespace dv
