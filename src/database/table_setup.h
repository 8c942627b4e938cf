#pragma once

#include <QString>
#include <QStringList>

namespace dv {

class DbConnection;
struct TableDef;

// Creates `table` with its indexes when it is missing from the database, in one
// transaction; false when a statement failed (nothing of it is left behind).
bool createTableIfMissing(DbConnection& db, const TableDef& table);

// Adds `column` to `table` when the table exists without it, then the index
// `indexName` on `indexFields` (none when the name is blank); one transaction,
// so a failure leaves the table as it was. Throws dv::Error.
void addColumn(DbConnection& db, const QString& table, const QString& column, const QString& indexName,
               const QStringList& indexFields);

// Creates the indexes of `table` that a database made by an earlier version lacks;
// failures are ignored (the table then works without them, only slower).
void createMissingIndexes(DbConnection& db, const TableDef& table);

// The dealer table gains DealerStatus when it lacks it; failures are ignored and
// the table then simply lacks the field.
void upgradeDealerStatus(DbConnection& db);

// The template table of an older installation gains IvRetired and the index
// byIvRetiredIvDescription. Throws dv::Error.
void upgradeRetiredFlag(DbConnection& db);

// When `exportFolder` holds IvTplate.TXT: the template table is emptied and refilled
// from it in one transaction, and only then the file becomes IvTplate.old (an older
// IvTplate.old is replaced). A malformed line throws dv::Error naming the line, and
// the table and the file stay as they were. Returns whether a file was imported.
bool importTemplates(DbConnection& db, const QString& exportFolder);

// Writes IvTplate.TXT into `exportFolder` (replacing an earlier one, atomically):
// one line per template of the whole table in stored order, every field after the
// key, in the comma text that ImportTemplates reads. Throws dv::Error.
void exportTemplates(DbConnection& db, const QString& exportFolder);

} // namespace dv
