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

// What a template import did.
struct TemplateImport
{
    bool imported = false; // a file was there and has been read in
    // Templates the file no longer lists that series, title forms or order lines
    // still use: they were kept as they were, with their keys.
    QStringList kept;
};

// When `exportFolder` holds IvTplate.TXT, the template table takes its rows in one
// transaction, and only then the file becomes IvTplate.old (an older IvTplate.old is
// replaced). A row keeps the key of the stored template of its description, else of
// its tag code, so that what refers to the template still finds it; other rows get
// new keys. A stored template the file does not list is removed unless something
// still uses it (templateInUse): then it stays and is named in `kept`. A malformed
// record throws dv::Error naming its line, and the table and the file stay as they
// were.
TemplateImport importTemplates(DbConnection& db, const QString& exportFolder);

// The message that names the templates an import kept.
QString keptTemplatesMessage(const QStringList& descriptions);

// Writes IvTplate.TXT into `exportFolder` (replacing an earlier one, atomically):
// one line per template of the whole table in stored order, every field after the
// key, in the comma text that importTemplates reads back unchanged (values holding
// line breaks, quotes, commas, spaces at either end or any script included).
// Throws dv::Error.
void exportTemplates(DbConnection& db, const QString& exportFolder);

} // namespace dv
