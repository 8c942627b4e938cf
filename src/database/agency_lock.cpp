#include "database/agency_lock.h"

#include "core/clock.h"
#include "database/db_connection.h"
#include "database/field_names.h"

#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSqlQuery>

namespace dv {

namespace {

// The key class of the agency locks on a server, apart from the stock keys.
constexpr int kAgencyLockClass = 0x44560003;
const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

AgencyLock::AgencyLock(DbConnection& db, QString name) : m_db(db), m_name(std::move(name))
{
}

AgencyLock::~AgencyLock()
{
    try {
        release();
    } catch (...) { // NOLINT(bugprone-empty-catch): the engine lets go when the program ends
    }
}

bool AgencyLock::takeEngineLock()
{
    if (m_db.onServer()) {
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT pg_try_advisory_lock(?, hashtext(?))"),
                                {kAgencyLockClass, m_name});
        return q.next() && q.value(0).toBool();
    }
    // A holder that died leaves a file whose process is gone: QLockFile takes it over. The
    // file is hidden, so that a backup of the data folder leaves it out.
    const QFileInfo database(m_db.path());
    m_file =
        std::make_unique<QLockFile>(database.absolutePath() + QStringLiteral("/.") + database.fileName() +
                                    QLatin1Char('.') + m_name + QStringLiteral(".lock"));
    m_file->setStaleLockTime(0);
    return m_file->tryLock(0);
}

void AgencyLock::releaseEngineLock()
{
    if (m_db.onServer())
        m_db.exec(QStringLiteral("SELECT pg_advisory_unlock(?, hashtext(?))"), {kAgencyLockClass, m_name});
    else
        m_file.reset();
}

bool AgencyLock::take(const QString& clerk, const QString& computer)
{
    if (m_held)
        return true;
    if (!takeEngineLock())
        return false;
    m_held = true;
    try {
        runInTransaction(m_db, [&] {
            m_db.exec(QStringLiteral("DELETE FROM DVLock WHERE LockName = ?"), {m_name});
            m_db.exec(
                QStringLiteral("INSERT INTO DVLock (LockName, Clerk, Computer, LockedSince) "
                               "VALUES (?, ?, ?, ?)"),
                {m_name, clerk.left(8), computer.left(64), Clock::currentDateTime().toString(kStampFormat)});
        });
    } catch (...) {
        release();
        throw;
    }
    return true;
}

void AgencyLock::release()
{
    if (!m_held)
        return;
    m_held = false;
    const auto letGo = qScopeGuard([this] { releaseEngineLock(); });
    runInTransaction(m_db,
                     [&] { m_db.exec(QStringLiteral("DELETE FROM DVLock WHERE LockName = ?"), {m_name}); });
}

std::optional<LockHolder> AgencyLock::holder() const
{
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT Clerk, Computer, LockedSince FROM DVLock WHERE LockName = ?"), {m_name});
    if (!q.next())
        return std::nullopt;
    return LockHolder{q.value(0).toString(), q.value(1).toString(),
                      QDateTime::fromString(q.value(2).toString(), kStampFormat)};
}

} // namespace dv
