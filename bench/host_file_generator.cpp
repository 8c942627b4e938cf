/*
 * Builds benchmark host data over the vault's items, in order of use. handOutVault groups the
 * IvDetail rows into IvGroups by key and gives the groups to dealers in turn. batchLines derives a
 * fixed sequence of item ranges inside those groups, batchRecords lays the ranges out as Vura
 * records, and writeHostFile saves them. The batch lines rely on the groups handOutVault made, so
 * groupSize and perSeries must match the vault.
 */
#include "host_file_generator.h"

#include "bench_vault.h"
#include "core/errors.h"
#include "host/vura_record.h"

#include <QSaveFile>

namespace dv::bench {

int handOutVault(DbConnection& db, int firstDealer, int dealers, int groupSize, const QString& clerk)
{
    // The insert, the update and the count run inside one transaction, committed only after the
    // count is read.
    Transaction t(db);
    // Groups come from the 1-based key: with groupSize 10, keys 1–10 form group 1 and keys 11–20
    // group 2. The dealer is firstDealer + (group − 1) mod dealers, so with firstDealer 5 and 3
    // dealers, groups 1 to 4 go to dealers 5, 6, 7, 5. GROUP BY repeats the group expression, so
    // each group's count and serial range cover just its items.
    db.exec(QStringLiteral(
                "INSERT INTO IvGroups (GroupIdCode, IvMasterID, IvDealerID, IvStat, IvCount, IvAvailable, "
                "IvSerialBeg, IvSerialEnd, IvRcvdDate, IvPrint, IvModDate, IvClerk) "
                "SELECT (DetailIdCode - 1) / ? + 1, MIN(IvMasterID), ? + ((DetailIdCode - 1) / ?) % ?, 'G', "
                "COUNT(*), COUNT(*), MIN(IvSerial), MAX(IvSerial), ?, 1, ?, ? FROM IvDetail "
                "GROUP BY (DetailIdCode - 1) / ?"),
            {groupSize, firstDealer, groupSize, dealers, today(), today(), clerk, groupSize});
    // Uses the same expressions as the insert, so each item's IvGroupID and IvDealerID match the
    // group row that counted it.
    db.exec(QStringLiteral("UPDATE IvDetail SET IvGroupID = (DetailIdCode - 1) / ? + 1, "
                           "IvDealerID = ? + ((DetailIdCode - 1) / ?) % ?, IvStat = 'G', IvAssignDate = ?"),
            {groupSize, firstDealer, groupSize, dealers, today()});
    QSqlQuery count = db.exec(QStringLiteral("SELECT COUNT(*) FROM IvGroups"));
    t.commit();
    // Answers 0 when the count query yields no row.
    return count.next() ? count.value(0).toInt() : 0;
}

QList<BatchLine> batchLines(int firstLine, int lines, int groups, int groupSize, int perSeries, int maxCount)
{
    static const char* const statuses[] = {"I", "O", "V", "D", "M", "R", "S", "T"};
    // A step through the groups that visits each once (prime to their number, which
    // the benchmark keeps a power of ten times a small number).
    constexpr qint64 step = 7919;
    QList<BatchLine> out;
    out.reserve(lines);
    for (int i = firstLine; i < firstLine + lines; ++i) {
        const int group = int((i * step) % groups); // 0-based
        const int count = 1 + (i * 37) % maxCount;
        // Keeps the range inside its group. With groupSize 100 and count 12, the offset lies in
        // 0–88, so the last item is at most 99. maxCount must not exceed groupSize, or the divisor
        // is not positive.
        const int offset = (i * 13) % (groupSize - count + 1);
        const int first = group * groupSize + offset; // 0-based item
        const int last = first + count - 1;
        // Item numbers split into series and position by perSeries: item 2345 with 1000 per series
        // is position 345 of series 2. The status letter cycles with i % 8.
        out.append({vaultSerial(first / perSeries, first % perSeries),
                    vaultSerial(last / perSeries, last % perSeries), count,
                    QString::fromLatin1(statuses[i % 8])});
    }
    return out;
}

QStringList batchRecords(const QList<BatchLine>& lines, const QString& issueDate, const QString& hostClerk)
{
    QStringList records;
    records.reserve(lines.size());
    for (const BatchLine& line : lines) {
        QString record = vura::blankRecord();
        vura::writeField(record, 0, issueDate);
        vura::writeField(record, 4, QString::number(line.count));
        vura::writeField(record, 6, line.firstSerial);
        vura::writeField(record, 7, line.lastSerial);
        vura::writeField(record, 8, line.status);
        vura::writeField(record, 13, QStringLiteral("1"));
        vura::writeField(record, 14, hostClerk);
        records.append(record);
    }
    return records;
}

void writeHostFile(const QString& path, const QStringList& records)
{
    // QSaveFile writes to a temporary file and replaces path only on commit(), so a failed run
    // leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    for (const QString& record : records)
        file.write(record.toLatin1() + "\r\n");
    if (!file.commit())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace dv::bench
