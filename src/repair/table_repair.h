#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dv {

class DbConnection;

// What a verify found, from sound to beyond repair.
enum class VerifyStatus {
    Sound = 0,        // nothing wrong
    IndexDamaged = 1, // an index missing, different or inconsistent: rebuild the indexes
    RowsDamaged = 2,  // rows unreadable or breaking a rule of the table: rebuild keeps the good rows
    DefinitionDiffers =
        3,           // the table's columns differ from the schema (or it is missing): rebuild from the schema
    FileDamaged = 4, // the file is not a database or its header is damaged: reload from backups
};

// One problem a verify found: the rows of the "Daignosed Table Errors" window.
struct TableProblem
{
    int code = 0;  // the status this problem alone would give
    int level = 0; // 1 warning (indexes), 2 error (rows, definition), 3 fatal (file)
    QString message;
};

struct VerifyResult
{
    VerifyStatus status = VerifyStatus::Sound;
    QList<TableProblem> problems;
};

// The " 2. Table Information " of a table.
struct TableInformation
{
    qint64 records = 0;
    int fields = 0;
    int recordSize = 0; // average bytes of a row's values
};

// What a table rebuild did.
struct RebuildResult
{
    QString table;
    qint64 kept = 0;             // rows copied into the rebuilt table
    qint64 rejected = 0;         // rows left out: breaking a rule of the table, or unreadable (when counted)
    bool unreadableRows = false; // reading stopped at damaged rows; the rows after them are lost
    QString rejectedFile;        // the CSV file holding the rows left out (empty when none)
};

// The stages a verify (Header .. Integrity) and a table rebuild (Data, Pack) go through.
enum class RepairStage { Header, Index, Data, SecondaryIndex, Integrity, Pack };

// How far a verify or a rebuild has got: `done` of `total` in `stage`.
struct RepairProgress
{
    RepairStage stage = RepairStage::Header;
    qint64 done = 0;
    qint64 total = 1;
};
using RepairProgressReport = std::function<void(const RepairProgress&)>;

// Verify and rebuild of the agency database's tables, one at a time, against the schema's
// own definition of each table. Works on the database file directly (the data module is
// closed while it runs); every rebuild first puts a safety copy of the whole file into the
// repair folder.
class TableRepair
{
public:
    TableRepair(QString databasePath, QString repairFolder);
    ~TableRepair();

    // The tables a clerk can pick: every table of the schema.
    static QStringList tableNames();
    // Throws dv::Error when the file cannot be read as a database.
    TableInformation information(const QString& table);
    VerifyResult verify(const QString& table);
    // Copies the readable rows that keep the table's rules into a table freshly made from
    // the schema, with its indexes; the rows left out go to a CSV file in the repair folder.
    // One transaction, after the safety copy. Throws dv::Error.
    RebuildResult rebuildTable(const QString& table);
    // Makes the table's indexes those of the schema and regenerates them all. Returns the
    // names of the indexes that were missing or different. Throws dv::Error.
    QStringList rebuildIndexes(const QString& table);
    // Verifies every table and mends only the damaged ones (indexes, or the whole table);
    // one line per table says what was done. A damaged file ends the run with its line.
    QStringList rebuildAll();

    // Called as verify() and rebuildTable() go through their stages; none by default.
    void setProgressReport(RepairProgressReport report) { m_progress = std::move(report); }

    // Whether the file begins like a database of the engine with a usable header.
    static bool fileHeaderSound(const QString& databasePath);
    QString lastSafetyCopy() const { return m_lastCopy; }

private:
    DbConnection& db();
    void closeDatabase();
    void takeSafetyCopy();
    void report(RepairStage stage, qint64 done, qint64 total = 1) const;

    QString m_path;
    QString m_repairFolder;
    QString m_lastCopy;
    bool m_oneCopyPerRun = false;
    std::unique_ptr<DbConnection> m_db;
    RepairProgressReport m_progress;
};

} // namespace dv
