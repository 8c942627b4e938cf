#include "host/inventory_batch.h"

#include "core/errors.h"
#include "core/log_file.h"
#include "core/prompter.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "database/field_names.h"
#include "database/stock_lock.h"
#include "host/handled_host_files.h"
#include "host/host_file_checks.h"
#include "host/host_file_names.h"
#include "host/host_file_refusals.h"
#include "host/pending_file_lines.h"
#include "host/vura_record.h"
#include "inventory/vault_sql.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <optional>

namespace dv {

namespace {

// The batch record's fields.
enum BatchField {
    IssueDate = 0,
    ItemCount = 4,
    FirstSerial = 6,
    LastSerial = 7,
    StatusCode = 8,
    ReasonCode = 13,
    HostClerk = 14
};

struct BatchFile
{
    QByteArray contents;
    QStringList lines;
    QString problem; // empty when every line passed its check
    bool readWhole = false;
};

// Why the line cannot be applied at all; empty when it can.
QString lineProblem(const QString& line, int number)
{
    const QString date = vura::readField(line, IssueDate);
    if (!date.isEmpty() && !QDate::fromString(date, QStringLiteral("yyyyMMdd")).isValid())
        return QStringLiteral("line %1 holds \"%2\" as its date, which is not a date")
            .arg(number)
            .arg(withControlsEscaped(date));
    if (vura::readField(line, FirstSerial).isEmpty())
        return QStringLiteral("line %1 has no serial").arg(number);
    return {};
}

BatchFile readBatch(const QString& path)
{
    BatchFile batch;
    HostFileContents file = readHostFile(path);
    if (!file.readWhole()) {
        batch.problem = QStringLiteral("the file could not be read whole (%1)").arg(file.problem);
        return batch;
    }
    batch.readWhole = true;
    batch.contents = std::move(file.bytes);
    batch.lines = hostFileRecordLines(batch.contents);
    batch.problem = receivedFileRefusal(inventoryBatchFileName(), batch.contents);
    return batch;
}

// The item a line names, traced to its dealer and its group at that dealer.
struct FoundItem
{
    int detailId = 0;
    int groupId = 0;
    QString status;
    QString clerk;
    QString groupBeg;
    QString groupEnd;
};

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A batch line's fields as they are applied.
struct BatchRecord
{
    QString firstSerial;
    QString lastSerial;
    int count = 1;           // 1 when the field is blank or not a count
    QString status;          // the items' letter
    QVariantMap itemChanges; // the issue date and the reason code
    QString hostClerk;
};

BatchRecord readRecord(const QString& line)
{
    BatchRecord r;
    r.firstSerial = vura::readField(line, FirstSerial);
    r.lastSerial = vura::readField(line, LastSerial);
    bool validCount = false;
    const int count = vura::readField(line, ItemCount).toInt(&validCount);
    if (validCount && count > 0)
        r.count = count;
    r.status = itemStatusForHostStatus(vura::readField(line, StatusCode));
    r.itemChanges = {
        {field::IvIssueDate, QDate::fromString(vura::readField(line, IssueDate), QStringLiteral("yyyyMMdd"))},
        {field::IvReasonCode, textOrNull(vura::readField(line, ReasonCode))}};
    r.hostClerk = vura::readField(line, HostClerk);
    return r;
}

// Applies the lines of one batch within its transaction, in file order: the look-ups
// are prepared once for all lines, and each group whose items changed has its count
// brought up to date once, after the last line.
class BatchApplier
{
public:
    explicit BatchApplier(DataModule& dm)
        : m_dm(dm),
          m_find(dm.connection().prepare(
              QStringLiteral("SELECT d.DetailIdCode, d.IvGroupID, d.IvStat, d.IvClerk, g.IvSerialBeg, "
                             "g.IvSerialEnd FROM %1 d JOIN %2 g ON g.GroupIdCode = d.IvGroupID AND "
                             "g.IvDealerID = d.IvDealerID JOIN %3 r ON r.DealerIdCode = d.IvDealerID "
                             "WHERE d.IvSerial = ?")
                  .arg(vaultTable("IvDetail"), vaultTable("IvGroups"), vaultTable("DVDealer")))),
          m_items(dm.connection().prepare(
              QStringLiteral("SELECT DetailIdCode, IvStat FROM %1 WHERE IvGroupID = ? AND DetailIdCode >= ? "
                             "ORDER BY IvGroupID, DetailIdCode LIMIT ?")
                  .arg(vaultTable("IvDetail"))))
    {
    }

    // Applies one line; returns the text for the exceptions log, empty when the line
    // was applied in full.
    QString apply(const QString& line)
    {
        const BatchRecord r = readRecord(line);
        // A line cut short before its status letter would blank the items' status.
        if (r.status.isEmpty())
            return QStringLiteral("%1 (no status letter)").arg(line);
        const std::optional<FoundItem> item = findItem(r.firstSerial);
        if (!item)
            return line;
        const auto items = itemsFrom(item->groupId, item->detailId, r.count);
        QList<int> keys;
        QList<int> alreadyInStatus;
        keys.reserve(items.size());
        for (const auto& [key, status] : items) {
            keys.append(key);
            if (status == r.status)
                alreadyInStatus.append(key);
        }
        StockLedger& ledger = m_dm.ledger();
        // A letter the host may not give, or items the batch may not move, leave the line to
        // the exceptions with the reason.
        if (const QString refused = ledger.refusal(StockMover::HostBatch, keys, r.status); !refused.isEmpty())
            return QStringLiteral("%1 (%2)").arg(line, refused);
        // Every item of the line takes the issue date and reason code; those whose status
        // changes also the status, with their history, and their group is recounted.
        const bool statusChanged = alreadyInStatus.size() < keys.size();
        ledger.setItemStatus(StockMover::HostBatch, keys, r.status, r.itemChanges);
        ledger.annotateItems(StockMover::HostBatch, alreadyInStatus, r.itemChanges);
        if (statusChanged && r.status == item_status::OnHand && r.firstSerial == item->groupBeg &&
            r.lastSerial == item->groupEnd)
            m_groupsOnHand.append(item->groupId);
        // The host clerk goes into the first item, with a save that stamps only the date.
        if (r.status != item->status && item->clerk != r.hostClerk)
            ledger.setHostClerk(item->detailId, r.hostClerk);
        if (items.size() < r.count)
            return QStringLiteral("%1 (the group ended %2 item(s) short)")
                .arg(line)
                .arg(r.count - items.size());
        return {};
    }

    // A line over a whole group that put its items on hand puts the group on hand (the
    // ledger's moves keep the counts of the groups whose items changed).
    void finishGroups()
    {
        m_dm.ledger().setGroupStatus(StockMover::HostBatch, m_groupsOnHand, item_status::OnHand);
        m_groupsOnHand.clear();
    }

private:
    // The item of the serial (case counts) that is at a dealer, with its group of that
    // dealer. A serial in two templates is taken only when exactly one of its items is
    // at a dealer; none or several is a failed look-up.
    std::optional<FoundItem> findItem(const QString& serial)
    {
        m_find.bindValue(0, serial);
        DbConnection::run(m_find);
        std::optional<FoundItem> found;
        while (m_find.next()) {
            if (found)
                return std::nullopt;
            found =
                FoundItem{m_find.value(0).toInt(),    m_find.value(1).toInt(),    m_find.value(2).toString(),
                          m_find.value(3).toString(), m_find.value(4).toString(), m_find.value(5).toString()};
        }
        return found;
    }

    // The group's items from `detailId` on, in the group's order, at most `count`.
    QList<QPair<int, QString>> itemsFrom(int groupId, int detailId, int count)
    {
        m_items.bindValue(0, groupId);
        m_items.bindValue(1, detailId);
        m_items.bindValue(2, count);
        DbConnection::run(m_items);
        QList<QPair<int, QString>> items;
        while (m_items.next())
            items.append({m_items.value(0).toInt(), m_items.value(1).toString()});
        return items;
    }

    DataModule& m_dm;
    QSqlQuery m_find;
    QSqlQuery m_items;
    // The groups a line put on hand whole.
    QList<int> m_groupsOnHand;
};

void report(const std::function<void(const QString&)>& status, const QString& text)
{
    if (status)
        status(text);
}

BatchOutcome refuse(DataModule& dm, Prompter& prompter, const QString& path, const BatchFile& batch,
                    BatchOutcome outcome)
{
    outcome.result = BatchOutcome::Result::Refused;
    outcome.reason = batch.problem;
    if (batch.readWhole)
        dm.runCommand([&] {
            recordHostFileRefusal(dm.connection(), stampOf(inventoryBatchFileName(), batch.contents),
                                  batch.problem);
        });
    outcome.keptAs = setAsideHostFile(path, QStringLiteral("rejected"));
    prompter.error(QStringLiteral("%1 was not applied: %2. Nothing was changed; the file is kept as %3.")
                       .arg(inventoryBatchFileName(), outcome.reason, outcome.keptAs));
    return outcome;
}

} // namespace

QString itemStatusForHostStatus(const QString& hostStatus)
{
    if (hostStatus == QLatin1String("I"))
        return QStringLiteral("T");
    if (hostStatus == QLatin1String("O") || hostStatus == QLatin1String("V"))
        return item_status::OnHand;
    return hostStatus;
}

QString inventoryBatchFileName()
{
    return QStringLiteral("INVBatch.dv");
}

QString inventoryBatchRefusal(const QByteArray& contents)
{
    const QStringList lines = hostFileRecordLines(contents);
    for (int i = 0; i < lines.size(); ++i)
        if (QString problem = lineProblem(lines[i], i + 1); !problem.isEmpty())
            return problem;
    return {};
}

std::unique_ptr<LogFile> openBatchExceptionLog(const QString& logsFolder)
{
    return LogFile::inFolder(logsFolder, QStringLiteral("IvUpdateExceptions.log"), false);
}

int finishPendingBatchExceptions(DataModule& dm, const QString& logsFolder)
{
    return appendPendingLines(dm.connection(), pendingBatchExceptions(),
                              openBatchExceptionLog(logsFolder)->filePath());
}

BatchOutcome applyInventoryBatch(DataModule& dm, Prompter& prompter, const LogFile& exceptions,
                                 const QString& reportsFolder, const BatchProgress& progress)
{
    BatchOutcome outcome;
    const QString path = hostFilePath(reportsFolder, inventoryBatchFileName());
    if (!QFile::exists(path))
        return outcome;
    const BatchFile batch = readBatch(path);
    outcome.lines = batch.lines.size();
    if (!batch.problem.isEmpty())
        return refuse(dm, prompter, path, batch, outcome);
    const HostFileStamp stamp = stampOf(inventoryBatchFileName(), batch.contents);
    if (isHandledHostFile(dm.connection(), stamp)) {
        outcome.result = BatchOutcome::Result::AlreadyApplied;
        outcome.keptAs = setAsideHostFile(path);
        return outcome;
    }
    // A batch that passes its check ends the wait of one refused before.
    dm.runCommand([&] { clearWaitingBatch(dm.connection()); });
    report(progress.status, QStringLiteral("Updating Inventory Status"));
    QStringList notApplied;
    dm.runCommand([&] {
        lockAllStock(dm.connection());
        BatchApplier applier(dm);
        for (int i = 0; i < batch.lines.size(); ++i) {
            const QString problem = applier.apply(batch.lines[i]);
            if (!problem.isEmpty())
                notApplied.append(problem);
            if (progress.position)
                progress.position(i, batch.lines.size() - 1);
        }
        applier.finishGroups();
        recordHandledHostFile(dm.connection(), stamp, QStringLiteral("batch"));
        storePendingLines(dm.connection(), pendingBatchExceptions(), notApplied);
    });
    // The changes are committed: the file steps follow, and doing them again does no harm.
    outcome.result = BatchOutcome::Result::Applied;
    outcome.notApplied = notApplied.size();
    outcome.keptAs = setAsideHostFile(path);
    appendPendingLines(dm.connection(), pendingBatchExceptions(), exceptions.filePath());
    report(progress.status, QStringLiteral("Update Complete"));
    if (!notApplied.isEmpty())
        prompter.warning(QStringLiteral("%1 of the %2 lines of %3 could not be applied in full; they are "
                                        "listed in %4.")
                             .arg(notApplied.size())
                             .arg(batch.lines.size())
                             .arg(inventoryBatchFileName(), exceptions.filePath()));
    return outcome;
}

} // namespace dv
