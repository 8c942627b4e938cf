/*
 * Balances and records a title print run. The clerk's batches (First/Last ranges) and voids are
 * counted by balanceEntries and checked against the printed count by checkPrintRun, which matches
 * them to the forms from availableTitleForms and yields a plan of detail ids per printed, voided
 * and series. applyPrintRun then rechecks that plan with printRunRefusal inside one command under
 * the stock lock, and only when nothing has changed does it mark the forms, the TitlePrn row and
 * the handled host file. The text helpers give the messages the screens show.
 */
#include "inventory/sequence_control.h"

#include "core/clock.h"
#include "database/data_module.h"
#include "database/stock_lock.h"
#include "host/handled_host_files.h"
#include "inventory/title_inventory.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

QList<TitleForm> availableTitleForms(const DbConnection& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DetailIdCode, IvMasterID, IvSerial FROM %1 "
                                         "WHERE IvStat = ? ORDER BY DetailIdCode")
                              .arg(vaultTable("TitleDtl")),
                          {title_status::Available});
    QList<TitleForm> forms;
    while (q.next())
        forms.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    return forms;
}

qint64 titleNumberValue(const QString& number)
{
    bool ok = false;
    // The first character is dropped: "T0001234" gives 1234, while "T12X", a one-character or an
    // empty number gives 0.
    const qint64 value = number.mid(1).toLongLong(&ok, 10);
    return ok ? value : 0;
}

int lastFormIndex(int formCount, int firstIndex, int printedCount)
{
    // Example: 10 forms, firstIndex 3, printedCount 4 gives min(3 + 4 - 1, 9) = 6; a printedCount
    // of 0 is taken as 1, giving the first form itself.
    return std::min(firstIndex + std::max(printedCount, 1) - 1, formCount - 1);
}

qint64 batchCount(const TitleBatch& batch)
{
    // Example: First "T100", Last "T104" gives 104 - 100 + 1 = 5; a Last below First gives zero or
    // a negative count.
    return titleNumberValue(batch.last) - titleNumberValue(batch.first) + 1;
}

qint64 balanceEntries(const QList<TitleBatch>& batches, const QStringList& voids)
{
    qint64 entries = 0;
    for (const TitleBatch& batch : batches)
        if (!batch.first.isEmpty())
            entries += batchCount(batch);
    for (const QString& number : voids)
        if (!number.isEmpty())
            --entries;
    return entries;
}

QString balanceMessage(qint64 entries, int printedCount)
{
    return QStringLiteral("%1 Entries don't balance with printed count (%2)").arg(entries).arg(printedCount);
}

QString invalidTitleNumberText()
{
    return QStringLiteral("Invalid Title Number");
}

QString repeatedVoidText(const QString& number)
{
    return QStringLiteral("%1 is already entered as a void; each voided form is entered once.").arg(number);
}

QString entryRefusal(const QSet<QString>& availableSerials, const QString& number,
                     const QStringList& earlierVoids)
{
    // An empty cell is never refused, so blank rows and cells can stay in the grids.
    if (number.isEmpty())
        return {};
    if (!availableSerials.contains(number))
        return invalidTitleNumberText();
    // earlierVoids holds only the voids before this one, so the first occurrence passes and each
    // later repeat is refused.
    if (earlierVoids.contains(number))
        return repeatedVoidText(number);
    return {};
}

std::optional<BatchCell> nextBatchCell(BatchCell from, const TitleBatch& row, int rowCount)
{
    // Example with rowCount 3: leaving (2,0) goes to (2,1); leaving (2,1) when row 2 has First
    // "T5" and no Last stays at (2,1); with both filled it gives nullopt.
    if (from.column == 0)
        return BatchCell{from.row, 1};
    if (!row.first.isEmpty() && row.last.isEmpty())
        return from;
    if (from.row + 1 >= rowCount)
        return std::nullopt;
    return BatchCell{from.row + 1, 0};
}

PrintRunCheck checkPrintRun(const QList<TitleForm>& available, const QList<TitleBatch>& batches,
                            const QStringList& voids, int printedCount)
{
    const qint64 entries = balanceEntries(batches, voids);
    // The typed figures alone must balance before any form is matched.
    if (entries != printedCount)
        return {std::nullopt, balanceMessage(entries, printedCount)};

    const QSet<QString> voidSet(voids.cbegin(), voids.cend());
    PrintRunPlan plan;
    QSet<int> printed;
    for (const TitleForm& form : available) {
        // A void is taken out before range matching, so a voided form inside a batch is never also
        // counted as printed, yet it still counts against its series.
        if (voidSet.contains(form.serial)) {
            plan.voided.append(form.detailId);
            ++plan.usedBySeries[form.masterId];
            continue;
        }
        const qint64 value = titleNumberValue(form.serial);
        for (const TitleBatch& batch : batches) {
            // A form matches a batch only by the same first character and a value within
            // First..Last; the break keeps a form covered by overlapping batches from counting
            // twice.
            if (batch.first.isEmpty() || form.serial.left(1) != batch.first.left(1) ||
                value < titleNumberValue(batch.first) || value > titleNumberValue(batch.last))
                continue;
            plan.printed.append(form.detailId);
            ++plan.usedBySeries[form.masterId];
            break;
        }
    }
    // The matched forms must balance too: a batch whose range includes numbers that are not
    // available forms matches fewer, e.g. a range of 5 with 4 available gives 4 against 5.
    if (plan.printed.size() != printedCount)
        return {std::nullopt, balanceMessage(plan.printed.size(), printedCount)};
    return {plan, QString()};
}

QString printRunRefusal(const DbConnection& db, const PrintRunPlan& plan, const PrintedTitleFile& file)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Printed FROM %1 WHERE TitleIdCode = ?").arg(vaultTable("TitlePrn")),
                {file.titleId});
    // A missing TitlePrn row and one already printed are refused with the same text.
    if (!q.next() || q.value(0).toBool())
        return titleFilePrintedMeanwhileText(file.hostFileName);
    QSet<int> available;
    for (const TitleForm& form : availableTitleForms(db))
        available.insert(form.detailId);
    // Each planned printed or voided id must still be among the available forms; the first one
    // missing refuses the whole run.
    for (const QList<int>* forms : {&plan.printed, &plan.voided})
        for (int detailId : *forms)
            if (!available.contains(detailId))
                return formsTakenMeanwhileText();
    return {};
}

QString titleFilePrintedMeanwhileText(const QString& hostFileName)
{
    return QStringLiteral("%1 has been printed on another computer meanwhile; this run was not recorded.")
        .arg(hostFileName);
}

QString formsTakenMeanwhileText()
{
    return QStringLiteral("Title forms of this run have been used or deleted on another computer meanwhile; "
                          "this run was not recorded.");
}

QString applyPrintRun(DataModule& dm, const PrintRunPlan& plan, const PrintedTitleFile& file)
{
    // Read once, so the ledger's print date and the TitlePrn PrintDate come from the same moment.
    const QDateTime now = Clock::currentDateTime();
    return dm.runCommand([&] {
        // The run was planned on forms read before printing: another clerk may have
        // used them, deleted their series or printed the same file since.
        lockAllStock(dm.connection());
        // The refusal returned from the lambda becomes applyPrintRun's result and the updates
        // below are skipped.
        if (QString refusal = printRunRefusal(dm.connection(), plan, file); !refusal.isEmpty())
            return refusal;
        dm.ledger().markPrintRun(plan.printed, plan.voided, file.fileDate, now.date());
        dm.titlesToPrint().update(file.titleId, {{field::Printed, true}, {field::PrintDate, now}});
        // Recorded with the label "title" and a stamp of the file's name and printed bytes.
        recordHandledHostFile(dm.connection(), stampOf(file.hostFileName, file.contents),
                              QStringLiteral("title"));
        return QString();
    });
}

} // namespace dv
