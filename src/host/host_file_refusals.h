#pragma once

#include "host/handled_host_files.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace dv {

class DbConnection;

// The host files the program refused, kept in HostFileRefusals. A refused INVBatch.dv
// waits: its status changes are not applied, and the sign-in and the transfer screen
// say so with the next step, until a different INVBatch.dv arrives. Later batches do
// not wait behind it: the next INVBatch.dv the host sends, which after the call to
// support is the corrected one, is checked and applied on its own and ends the wait.

struct HostFileRefusal
{
    QString name;
    QString reason;
    QDateTime refusedAt;
};

// Records that `file` was refused for `reason`. For INVBatch.dv it becomes the waiting
// batch in place of any earlier one; the same file refused again keeps its first record.
// Meant to run in a transaction of its own. Throws dv::Error.
void recordHostFileRefusal(const DbConnection& db, const HostFileStamp& file, const QString& reason);

// Ends the wait of a refused INVBatch.dv: a different one has come and passed its check.
void clearWaitingBatch(const DbConnection& db);

// The refused INVBatch.dv still waiting; none when there is none (or the table is not
// made yet).
std::optional<HostFileRefusal> waitingBatch(const DbConnection& db);

// What the sign-in and the transfer screen say about the waiting batch: when it came,
// why it was refused, that its changes are not applied, and the next step.
QString waitingBatchText(const HostFileRefusal& refusal, const QString& supportPhone);

} // namespace dv
