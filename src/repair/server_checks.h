#pragma once

#include <QString>
#include <QStringList>

namespace dv {

class DbConnection;

// The checks a table repair offers for an agency on a server in place of verifying and
// rebuilding tables: the server keeps its tables sound itself, and there is no database
// file whose header or size could be wrong.
class ServerChecks
{
public:
    explicit ServerChecks(DbConnection& db);

    // The server's own integrity check: what it found (an index left unusable, ...), one
    // line each; empty when all is sound. Reads only. Throws dv::Error.
    QStringList integrityProblems() const;
    // Gives deleted rows' space back and brings the planner's statistics up to date
    // (VACUUM (ANALYZE)); the agency may go on working meanwhile. Throws dv::Error.
    void vacuumAndAnalyze();
    // The plain sentence a check ends with: the problems, or that all is sound.
    static QString integrityText(const QStringList& problems);

private:
    DbConnection& m_db;
};

} // namespace dv
