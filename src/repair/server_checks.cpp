/*
 * Runs the database server's own integrity check and its compaction statement through the
 * connection's dialect, and turns the check's result lines into one sentence for display.
 * integrityProblems keeps every line except those reading "ok". vacuumAndAnalyze refuses to run
 * while the connection is inside a transaction.
 */
#include "repair/server_checks.h"

#include "core/errors.h"
#include "database/db_connection.h"

namespace dv {

ServerChecks::ServerChecks(DbConnection& db) : m_db(db)
{
}

QStringList ServerChecks::integrityProblems() const
{
    QSqlQuery q = m_db.exec(m_db.dialect().integrityCheckStatement());
    QStringList problems;
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line != QLatin1String("ok"))
            problems.append(line);
    }
    return problems;
}

void ServerChecks::vacuumAndAnalyze()
{
    // The statement cannot run inside a transaction.
    if (m_db.inTransaction())
        throw Error(QStringLiteral("The database cannot be vacuumed while a command is running."));
    m_db.exec(m_db.dialect().compactStatement());
}

QString ServerChecks::integrityText(const QStringList& problems)
{
    if (problems.isEmpty())
        return QStringLiteral("The server's integrity check found nothing wrong.");
    // Problems are separated by carriage returns, so two problems give the heading line followed
    // by two more lines.
    return QStringLiteral("The server's integrity check found:\r") + problems.join(QLatin1Char('\r'));
}

} // namespace dv
