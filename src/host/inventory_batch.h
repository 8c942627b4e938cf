#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace dv {

class DataModule;
class LogFile;
class Prompter;

// What the host-transfer screen shows while a batch is applied: the status texts
// "Updating Inventory Status" and "Update Complete", and the position of the line
// being applied (0 to maximum, the number of lines less one).
struct BatchProgress
{
    std::function<void(const QString& text)> status;
    std::function<void(int position, int maximum)> position;
};

struct BatchOutcome
{
    enum class Result {
        NoFile,         // no INVBatch.dv in the reports folder
        Applied,        // applied in one transaction, recorded and set aside
        AlreadyApplied, // the same file was applied before: only set aside
        Refused         // the file failed its check: nothing applied, set aside as rejected
    };
    Result result = Result::NoFile;
    int lines = 0;      // the batch's record lines
    int notApplied = 0; // lines written to the exceptions log
    QString reason;     // why a batch was refused
    QString keptAs;     // the path the file was set aside under
};

// The status a batch line's host status letter gives its items: I becomes T, O and V
// become S, any other letter stays as it is.
QString itemStatusForHostStatus(const QString& hostStatus);

// The name the host gives the batch: "INVBatch.dv".
QString inventoryBatchFileName();
// Why a batch with these bytes is refused whole: a line whose date (field 0) is not a
// date or that has no serial (field 6); empty when every line passes.
QString inventoryBatchRefusal(const QByteArray& contents);
// "IvUpdateExceptions.log" in the logs folder, lines as they stand (no time stamp).
std::unique_ptr<LogFile> openBatchExceptionLog(const QString& logsFolder);
// Appends to IvUpdateExceptions.log the exception lines a batch stored but a stop kept
// from the log; returns how many. Meant for the start-up. Throws dv::Error when the log
// cannot be written; the lines then stay pending.
int finishPendingBatchExceptions(DataModule& dm, const QString& logsFolder);

// Applies INVBatch.dv of `reportsFolder` to the items and their dealer groups, once and
// whole. Every line is read and checked first: a file that cannot be read whole, is not
// text (receivedFileRefusal), or has a line that fails inventoryBatchRefusal refuses the
// whole batch: nothing is applied, the file is set aside with the mark "rejected", the
// refusal is recorded as the waiting batch (recordHostFileRefusal) and the clerk is told
// why. Otherwise all lines are applied in one transaction that also
// lists the file in HostFiles, and the file is set aside after the commit; a file
// HostFiles already lists is only set aside. Each line changes its items one by one
// from the serial up to the end of the item's group; the group's IvAvailable stays its
// items held by the dealer. Lines that cannot be applied (or only in part) are stored
// in the same transaction and appended to `exceptions` after the commit (with any an
// earlier batch left pending), and the clerk sees one summary at the end. A database error rolls the
// whole batch back, leaves the file under its name and goes on to the caller.
BatchOutcome applyInventoryBatch(DataModule& dm, Prompter& prompter, const LogFile& exceptions,
                                 const QString& reportsFolder, const BatchProgress& progress = {});

} // namespace dv
