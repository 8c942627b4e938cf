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

namespace {

// The integrity check's progress: SQLite calls back every so many steps of its
// program; a page of a table with its indexes took about kStepsPerPage of them
// (measured on an agency of a million items with their history).
struct CheckProgress
{
    const std::function<void(double)>* fraction;
    double expectedSteps;
    double steps = 0;
};

constexpr int kStepsPerCall = 20000;
constexpr double kStepsPerPage = 1400;

int onCheckProgress(void* state)
{
    auto* p = static_cast<CheckProgress*>(state);
    p->steps += kStepsPerCall;
    (*p->fraction)(std::min(0.99, p->steps / p->expectedSteps));
    return 0;
}

double pageCount(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    double pages = 1;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        pages = std::max<double>(1, sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    return pages;
}

} // namespace

QString databaseIntegrityProblem(const QString& path, const std::function<void(double)>& fraction)
{
    if (!QFile::exists(path))
        return QStringLiteral("the database file is missing");
    SqliteHandle db(path, SQLITE_OPEN_READONLY);
    if (!db.ok())
        return db.error();
    CheckProgress progress{&fraction, pageCount(db.get()) * kStepsPerPage};
    if (fraction)
        sqlite3_progress_handler(db.get(), kStepsPerCall, onCheckProgress, &progress);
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
    if (fraction)
        fraction(1.0);
    return problem;
}

} // namespace dv
