#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace dv {

class DbConnection;

// One imbalance the check found, in plain words.
struct ConsistencyFinding
{
    QString table;
    QString text;
    bool mendable = false; // the books repair (books_repair.h) sets it right
};

struct ConsistencyReport
{
    QList<ConsistencyFinding> findings;
    bool balanced() const { return findings.isEmpty(); }
    // Some of the findings are ones the books repair sets right.
    bool mendable() const;
    // What was found, table by table; one line saying all holds when nothing was.
    QStringList lines() const;
};

// Checks that the books balance: for item-by-item templates every series' IvAvailable is
// its Available items and every group's its items held by the dealer (G or S); every item
// has its series, every group its dealer and series, every order line's group exists,
// history rows belong to existing items and title forms; no Available item names a group or
// a dealer; the agency has one row; no two dealers share a ZEB code; the database has the
// agency's tables and fields (agencyShapeProblems); and the database's own integrity check
// passes. Reads only.
ConsistencyReport checkConsistency(const DbConnection& db);

// The condition on an item `d` of status Available that still names a dealer group (a key
// above 0; -1 is outside every group) or a dealer.
extern const QString availableItemsHeld;
// Two columns of such an item `d`: its group and its dealer, "none" where it names none.
extern const QString itemHoldersShown;

// One text per row that `sql` selects, `pattern`'s %1, %2... replaced by its columns.
QStringList rowTexts(const DbConnection& db, const QString& sql, const QVariantList& params,
                     const QString& pattern);

} // namespace dv
