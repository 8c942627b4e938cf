#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {
class DbConnection;
}

namespace dv::bench {

// Big host files for the benchmarks, over the vault of bench_vault.h: its items
// handed to dealers in groups, and inventory-status batches naming them.

// Hands every item of the vault to `dealers` dealers (keys firstDealer on) in groups
// of `groupSize` items (a divisor of the series' size), round the dealers in turn:
// groups and items in status "G", each group's serials, count and IvAvailable set.
// Returns the number of groups; group g (1-based) holds the items of keys
// (g - 1) * groupSize + 1 to g * groupSize.
int handOutVault(DbConnection& db, int firstDealer, int dealers, int groupSize, const QString& clerk);

// One line of an inventory-status batch: `count` items from `firstSerial` (the
// last of them `lastSerial`), to take the host's status letter `status`.
struct BatchLine
{
    QString firstSerial;
    QString lastSerial;
    int count = 1;
    QString status;
};

// `lines` batch lines over distinct groups of the handed-out vault (`groups` groups
// of `groupSize` items in series of `perSeries`), from line `firstLine` of a fixed
// sequence on: group, count (1 to `maxCount`), first item in the group and status
// letter (I, O, V, D, M, R, S, T in turn) follow from the line's number, so two
// ranges of one sequence name different groups with the same mix of counts.
QList<BatchLine> batchLines(int firstLine, int lines, int groups, int groupSize, int perSeries, int maxCount);

// The batch's records (Vura layout) with the issue date, reason code and host clerk
// every line carries.
QStringList batchRecords(const QList<BatchLine>& lines, const QString& issueDate, const QString& hostClerk);

// Writes `records` as a host file, lines ended by CR LF; throws dv::Error.
void writeHostFile(const QString& path, const QStringList& records);

} // namespace dv::bench
