#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

class DataModule;
class DbConnection;

// The accounting of a title print run: which blank title forms were printed and
// which were spoiled (voids), balanced against the number of titles printed.

// An available title form (status "A") as the print run offers it.
struct TitleForm
{
    int detailId = 0;
    int masterId = 0;
    QString serial;
};

// The available forms in the order received (DetailIdCode). The Titles screen
// and every dialog of a print run read them through here.
QList<TitleForm> availableTitleForms(const DbConnection& db);

// The numeric value of a title number: its characters from the second one on,
// read as a whole decimal number; 0 when they are not one.
qint64 titleNumberValue(const QString& number);

// The form preselected as the last one printed: `printedCount` - 1 places after
// the first form `firstIndex` in the available forms (the list's last form when the
// list ends sooner).
int lastFormIndex(int formCount, int firstIndex, int printedCount);

// One row of the "Batches of Titles Printed" grid.
struct TitleBatch
{
    QString first;
    QString last;
};

// "Count = %d" of a batch row: value of Last - value of First + 1.
qint64 batchCount(const TitleBatch& batch);
// Entries: the counts of the batch rows with a First number, less the non-empty voids.
qint64 balanceEntries(const QList<TitleBatch>& batches, const QStringList& voids);
// "%d Entries don't balance with printed count (%d)".
QString balanceMessage(qint64 entries, int printedCount);
// "Invalid Title Number": a First, Last or void that is not an available form.
QString invalidTitleNumberText();
// A void entered a second time.
QString repeatedVoidText(const QString& number);

// Why a number typed into the Sequence & Voids grids is refused: empty when it is
// one of the available forms (`availableSerials`) and, for a void, not among the
// voids entered before it (`earlierVoids`); empty for an empty cell.
QString entryRefusal(const QSet<QString>& availableSerials, const QString& number,
                     const QStringList& earlierVoids = {});

// Where the focus goes when the clerk leaves a cell of the batch grid (column 0
// First, 1 Last): from First to the Last cell of the row; from Last to the First
// cell of the next row, except that a row with a First number and no Last number
// keeps the focus on its Last cell. None: past the last row (on to the next control).
struct BatchCell
{
    int row = 0;
    int column = 0;
    bool operator==(const BatchCell&) const = default;
};
std::optional<BatchCell> nextBatchCell(BatchCell from, const TitleBatch& row, int rowCount);

// What a balanced run changes: the forms printed and the forms voided (DetailIdCode,
// in the order received) and, per series, how many of its available forms were used.
struct PrintRunPlan
{
    QList<int> printed;
    QList<int> voided;
    QHash<int, int> usedBySeries;
};

// Checks a run against the available forms (in the order received). The entries
// must equal the printed count, and the forms to be marked printed (the available
// forms with the First number's first character whose value lies between the
// values of First and Last, voids left out) must number exactly the printed count;
// either failure gives balanceMessage() with its figures. Voids that are not
// available forms are passed over.
struct PrintRunCheck
{
    std::optional<PrintRunPlan> plan;
    QString refusal;
};
PrintRunCheck checkPrintRun(const QList<TitleForm>& available, const QList<TitleBatch>& batches,
                            const QStringList& voids, int printedCount);

// The title file of a print run: its TitlePrn row, its name, date and path, and
// the bytes printed (recorded among the handled host files, so that the same file
// fetched again is recognised and stays printed).
struct PrintedTitleFile
{
    int titleId = 0; // TitleIdCode
    QString hostFileName;
    QDate fileDate;
    QString path;
    QByteArray contents;
};

// Why a planned run can no longer be recorded: the file's TitlePrn row is gone or
// printed already, or a form of the plan is no longer available. Empty when it can.
QString printRunRefusal(const DbConnection& db, const PrintRunPlan& plan, const PrintedTitleFile& file);
QString titleFilePrintedMeanwhileText(const QString& hostFileName);
QString formsTakenMeanwhileText();

// Applies a balanced run in one transaction under the stock lock: the voids become
// "3" and the printed forms "1" (IvPrintedDate today, IvTitleFileDate the file's
// date, stamped, with their history), each series' available count drops by the
// forms it gave, the file's TitlePrn row is marked printed now, and the file is
// recorded as handled. When printRunRefusal() finds a reason, nothing changes and
// the reason is returned; empty when the run was recorded.
QString applyPrintRun(DataModule& dm, const PrintRunPlan& plan, const PrintedTitleFile& file);

} // namespace dv
