#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class QLockFile;

namespace dv {

class DbConnection;

// Who holds an agency lock, as its row in DVLock says.
struct LockHolder
{
    QString clerk, computer;
    QDateTime since;
};

// A lock of the whole agency that outlasts a transaction, so that one PC at a time does
// what it guards (a Get All). On a server the server's session lock decides, given up
// when the holder's connection ends; on a database file, a lock file beside it whose
// holder is checked for being alive. The row of DVLock only says who holds it. The lock
// is given up when the object goes.
class AgencyLock
{
public:
    AgencyLock(DbConnection& db, QString name);
    ~AgencyLock();
    AgencyLock(const AgencyLock&) = delete;
    AgencyLock& operator=(const AgencyLock&) = delete;

    // Takes the lock for `clerk` at `computer`; false when another holds it.
    bool take(const QString& clerk, const QString& computer);
    void release();
    bool held() const { return m_held; }
    // Who holds the lock now, by its row; none when nobody is recorded.
    std::optional<LockHolder> holder() const;

private:
    bool takeEngineLock();
    void releaseEngineLock();

    DbConnection& m_db;
    QString m_name;
    std::unique_ptr<QLockFile> m_file;
    bool m_held = false;
};

} // namespace dv
