#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

class DbConnection;

// One imbalance the check found, in plain words.
struct ConsistencyFinding
{
    QString table;
    QString text;
};

struct ConsistencyReport
{
    QList<ConsistencyFinding> findings;
    bool balanced() const { return findings.isEmpty(); }
    // What was found, table by table; one line saying all holds when nothing was.
    QStringList lines() const;
};

// Checks that the books balance: for item-by-item templates every series' IvAvailable is
// its Available items and every group's its items held by the dealer (G or S); every item
// has its series, every group its dealer and series, every order line's group exists,
// history rows belong to existing items and title forms; the database has the agency's
// tables and fields (agencyShapeProblems); and the database's own integrity check passes.
// Reads only.
ConsistencyReport checkConsistency(const DbConnection& db);

} // namespace dv
