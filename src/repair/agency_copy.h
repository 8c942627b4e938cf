#pragma once

#include "repair/consistency_check.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

class DbConnection;

// How many rows of one table were copied.
struct CopiedTable
{
    QString table;
    qint64 rows = 0;
};

// What a copy of the agency did: the tables with their rows, and the consistency check
// of the copy.
struct AgencyCopy
{
    QString from;
    QString to;
    QList<CopiedTable> tables;
    ConsistencyReport consistency;

    qint64 rows() const;
    // A plain summary: where from and to, each table with its rows, the totals, and what
    // the consistency check found.
    QStringList lines() const;
};

// Why `target` cannot take an agency: one of the agency's tables there holds a row.
// Empty when it can (no tables at all, or the agency's tables without rows).
QString agencyTargetRefusal(const DbConnection& target);

// Copies every table of the agency from `source` into `target` with its keys, in one
// transaction on `target` and one read of `source` that sees a single moment of it.
// Makes the agency's tables in `target` when it has none. Each counting key goes on
// where the source's stood, so no key is ever given twice. Before committing, every
// table's rows in `target` are counted against `source`. Then the consistency check runs
// on the copy. Throws dv::Error, with nothing of the copy left in `target`, when
// `target` holds an agency (agencyTargetRefusal) or a step fails.
AgencyCopy copyAgency(DbConnection& source, DbConnection& target);

// Why the database file `path` cannot take an agency: it holds one, or it is not a
// database file. Empty when it can (missing, empty, or with the agency's tables empty).
QString agencyFileRefusal(const QString& path);

// Copies the agency of `source` into the database file `path` (see copyAgency). The copy
// is built in a new file beside it and replaces `path` only once it is complete, so a
// failure leaves `path` as it was. Throws dv::Error, also when agencyFileRefusal refuses.
AgencyCopy copyAgencyToFile(DbConnection& source, const QString& path);

} // namespace dv
