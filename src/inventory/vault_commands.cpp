/*
 * Commands of the vault browser over IvMaster series: reading a series with its template's
 * description, totalling available units per template, deleting a series, returning its remaining
 * units, and changing the status of selected items. The writing commands run through
 * dm.runCommand, take the template's stock lock first, and re-check under it, because the series
 * shown to the clerk may have changed from another PC. Refusals found before the transaction go
 * through the Prompter. A refusal found under the lock is thrown as dv::Error, or returned in the
 * case of updateDetail.
 */
#include "inventory/vault_commands.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "database/stock_lock.h"

#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

std::optional<VaultSeries> readSeries(const DbConnection& db, int masterId)
{
    if (masterId == 0)
        return std::nullopt;
    // The LEFT JOIN keeps a series whose template row is missing; its description then reads as
    // empty.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT m.MasterIdCode, m.TemplateID, t.IvDescription, m.IvSerialBeg, "
                               "m.IvSerialEnd, m.IvCount, m.IvAvailable FROM %1 m "
                               "LEFT JOIN %2 t ON t.TemplateIdCode = m.TemplateID "
                               "WHERE m.MasterIdCode = ?")
                    .arg(vaultTable("IvMaster"), vaultTable("IvTplate")),
                {masterId});
    if (!q.next())
        return std::nullopt;
    return VaultSeries{q.value(0).toInt(),    q.value(1).toInt(),    q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString(), q.value(5).toInt(),
                       q.value(6).toInt()};
}

QString seriesLines(const VaultSeries& series)
{
    // For example, description "Plates" and range 100 to 199 give two line breaks, "Plates", a
    // line break, then "100 - 199".
    return QStringLiteral("\n\n%1\n%2 - %3").arg(series.description, series.serialBeg, series.serialEnd);
}

int showMasterTotal(const DbConnection& db, Prompter& prompter, int templateId, const QString& description)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT SUM(IvAvailable) FROM %1 WHERE TemplateID = ?").arg(vaultTable("IvMaster")),
        {templateId});
    // A template with no series sums to NULL, which is shown as 0.
    const int total = q.next() ? q.value(0).toInt() : 0;
    prompter.information(QStringLiteral("%1 %2 Available").arg(total).arg(description));
    return total;
}

bool confirmSeriesDeletion(Prompter& prompter, bool found, int count, int available, const QString& question)
{
    if (!found) {
        prompter.information(QStringLiteral("Nothing to delete"));
        return false;
    }
    // A missing series is reported before an in-use one, and the clerk is asked only when both
    // checks pass.
    if (available != count) {
        prompter.warning(seriesInUseText());
        return false;
    }
    return prompter.confirmYes(question);
}

bool deleteSeries(DataModule& dm, Prompter& prompter, int masterId)
{
    const std::optional<VaultSeries> series = readSeries(dm.connection(), masterId);
    if (!confirmSeriesDeletion(prompter, series.has_value(), series ? series->count : 0,
                               series ? series->available : 0,
                               series ? QStringLiteral("Delete ?") + seriesLines(*series) : QString()))
        return false;
    // series holds a value here. If the row is gone or in use under the lock, the throw skips
    // deleteSeries and the return of true.
    dm.runCommand([&] {
        // Another clerk may have shipped from the series since it was read.
        lockTemplateStock(dm.connection(), series->templateId);
        if (const auto now = readSeries(dm.connection(), masterId); !now || now->available != now->count)
            throw Error(seriesInUseText());
        dm.ledger().deleteSeries(masterId);
    });
    return true;
}

bool returnSeries(DataModule& dm, Prompter& prompter, int masterId)
{
    const std::optional<VaultSeries> series = readSeries(dm.connection(), masterId);
    // An available count of zero or below means nothing to return.
    if (!series || series->available < 1) {
        prompter.information(QStringLiteral("Nothing to return"));
        return false;
    }
    if (!prompter.confirmYes(QStringLiteral("Return all remaining available to RAV ?") +
                             seriesLines(*series)))
        return false;
    dm.runCommand([&] {
        lockTemplateStock(dm.connection(), series->templateId);
        StockLedger& ledger = dm.ledger();
        QList<int> available;
        // Only the IDs of items still Available are changed to Returned.
        for (const ItemRecord& item : ledger.itemsOfSeries(masterId))
            if (item.status == item_status::Available)
                available.append(item.detailId);
        ledger.setItemStatus(StockMover::VaultReturn, available, item_status::Returned);
        // A series without items returns what its counter holds.
        if (available.isEmpty())
            if (const std::optional<SeriesRecord> now = ledger.series(masterId); now && now->available != 0)
                ledger.changeSeriesAvailable(masterId, -now->available);
    });
    return true;
}

DetailUpdate updateDetail(DataModule& dm, int masterId, const QList<int>& detailIds, const QString& newStatus)
{
    // The lock is taken only when the series is found. A refusal returns no change, so done() is
    // false; otherwise the change is the ledger's availableChange.
    return dm.runCommand([&] {
        // Checked under the lock: another clerk may have changed or shipped them since they were shown.
        if (const std::optional<VaultSeries> series = readSeries(dm.connection(), masterId))
            lockTemplateStock(dm.connection(), series->templateId);
        StockLedger& ledger = dm.ledger();
        if (QString refusal = ledger.refusal(StockMover::VaultUpdateDetail, detailIds, newStatus);
            !refusal.isEmpty())
            return DetailUpdate{std::nullopt, refusal};
        const StockMoveOutcome moved =
            ledger.setItemStatus(StockMover::VaultUpdateDetail, detailIds, newStatus);
        return DetailUpdate{moved.availableChange, QString()};
    });
}

} // namespace dv
