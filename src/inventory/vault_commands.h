#pragma once

#include "core/vocabularies.h"
#include "database/stock_moves.h"

#include <QList>
#include <QString>
#include <optional>

namespace dv {

class DbConnection;
class Prompter;
class DataModule;

// A series of the vault as the browser's commands read it, with its template's
// description.
struct VaultSeries
{
    int masterId = 0;
    int templateId = 0;
    QString description;
    QString serialBeg;
    QString serialEnd;
    int count = 0;
    int available = 0;
};

// The series with that MasterIdCode; none for 0 or an unknown ID.
std::optional<VaultSeries> readSeries(const DbConnection& db, int masterId);

// Master total: the available units over every series of the template, shown as
// "<total> <description> Available". Returns the total.
int showMasterTotal(const DbConnection& db, Prompter& prompter, int templateId, const QString& description);

// The checks before a series is deleted: none (`found` false): "Nothing to delete";
// some of it in use (`available` differs from `count`): "Cannot delete inventory that
// is in use"; otherwise the clerk is asked `question` (Yes/No). True when it may go.
bool confirmSeriesDeletion(Prompter& prompter, bool found, int count, int available, const QString& question);

// Deletes the series and its items when none of them has left the vault (its
// available count still equals its count) and the clerk confirms. `masterId` 0:
// the template has no series. True when the series was deleted.
bool deleteSeries(DataModule& dm, Prompter& prompter, int masterId);

// Returns what is left of the series to the state: every available item becomes
// "R" (each save stamped and recorded), and the series' available count 0. True
// when the clerk confirmed and the series was returned.
bool returnSeries(DataModule& dm, Prompter& prompter, int masterId);

// What Update Detail did: the change of the series' available count, or why nothing
// changed (the text to show the clerk as a warning).
struct DetailUpdate
{
    std::optional<int> change;
    QString refusal;
    bool done() const { return change.has_value(); }
};

// Gives the selected items of the series the new status ("A", "S" or "G") and
// adjusts the series' available count by the items that left or came back, in one
// transaction under the template's stock lock. Refused, with nothing changed, when
// a selected item is not Available, Shipped or On-Hand (the clerk is told to
// reselect) or lies in a dealer's group (the dealer inventory moves those).
DetailUpdate updateDetail(DataModule& dm, int masterId, const QList<int>& detailIds,
                          const QString& newStatus);

// The texts the commands show.
QString seriesLines(const VaultSeries& series); // two line breaks, description, line break, range

} // namespace dv
