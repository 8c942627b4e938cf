#include "inventory/vault_commands.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "database/stock_lock.h"

#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

namespace {

// An item as Update Detail checks it.
struct SelectedItem
{
    QString serial;
    QString status;
    int groupId = 0; // the dealer group holding it; -1 (or 0) in the vault
};

// The items in the order given; an unknown item reads with an empty status.
QList<SelectedItem> selectedItems(const DbConnection& db, const QList<int>& detailIds)
{
    QSqlQuery q =
        db.prepare(QStringLiteral("SELECT IvSerial, IvStat, IvGroupID FROM %1 WHERE DetailIdCode = ?")
                       .arg(vaultTable("IvDetail")));
    QList<SelectedItem> items;
    items.reserve(detailIds.size());
    for (int id : detailIds) {
        q.bindValue(0, id);
        DbConnection::run(q);
        items.append(q.next() ? SelectedItem{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()}
                              : SelectedItem{});
    }
    return items;
}

bool changeable(const QString& status)
{
    return status == item_status::Available || status == item_status::Shipped ||
           status == item_status::OnHand;
}

// Why the items cannot be given a new status here; empty when they can. An item in a
// dealer's group is the dealer's stock: setting it back to Available would offer it
// for shipping again while the group still counts it.
QString updateRefusal(const QList<SelectedItem>& items)
{
    for (const SelectedItem& item : items)
        if (!changeable(item.status))
            return reselectWarning();
    for (const SelectedItem& item : items)
        if (item.groupId > 0)
            return heldByDealerWarning(item.serial);
    return {};
}

} // namespace

std::optional<VaultSeries> readSeries(const DbConnection& db, int masterId)
{
    if (masterId == 0)
        return std::nullopt;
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
    return QStringLiteral("\n\n%1\n%2 - %3").arg(series.description, series.serialBeg, series.serialEnd);
}

int showMasterTotal(const DbConnection& db, Prompter& prompter, int templateId, const QString& description)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT SUM(IvAvailable) FROM %1 WHERE TemplateID = ?").arg(vaultTable("IvMaster")),
        {templateId});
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
    dm.runCommand([&] {
        // Another clerk may have shipped from the series since it was read.
        lockTemplateStock(dm.connection(), series->templateId);
        if (const auto now = readSeries(dm.connection(), masterId); !now || now->available != now->count)
            throw Error(seriesInUseText());
        // Deleting records no history, so one statement per table removes the items'
        // history and the items; the history would otherwise be left pointing at items
        // that no longer exist.
        dm.connection().exec(QStringLiteral("DELETE FROM %1 WHERE IvDetailID IN "
                                            "(SELECT DetailIdCode FROM %2 WHERE IvMasterID = ?)")
                                 .arg(vaultTable("IvHistry"), vaultTable("IvDetail")),
                             {masterId});
        dm.connection().exec(
            QStringLiteral("DELETE FROM %1 WHERE IvMasterID = ?").arg(vaultTable("IvDetail")), {masterId});
        dm.series().remove(masterId);
    });
    return true;
}

bool returnSeries(DataModule& dm, Prompter& prompter, int masterId)
{
    const std::optional<VaultSeries> series = readSeries(dm.connection(), masterId);
    if (!series || series->available < 1) {
        prompter.information(QStringLiteral("Nothing to return"));
        return false;
    }
    if (!prompter.confirmYes(QStringLiteral("Return all remaining available to RAV ?") +
                             seriesLines(*series)))
        return false;
    dm.runCommand([&] {
        lockTemplateStock(dm.connection(), series->templateId);
        QSqlQuery q = dm.connection().exec(
            QStringLiteral(
                "SELECT DetailIdCode FROM %1 WHERE IvMasterID = ? AND IvStat = ? ORDER BY DetailIdCode")
                .arg(vaultTable("IvDetail")),
            {masterId, item_status::Available});
        QList<int> available;
        while (q.next())
            available.append(q.value(0).toInt());
        dm.items().updateMany(available, {{field::IvStat, item_status::Returned}});
        dm.series().update(masterId, {{field::IvAvailable, 0}});
    });
    return true;
}

int availabilityChange(const QString& oldStatus, const QString& newStatus)
{
    const bool wasAvailable = oldStatus == item_status::Available;
    const bool isAvailable = newStatus == item_status::Available;
    return int(isAvailable) - int(wasAvailable);
}

DetailUpdate updateDetail(DataModule& dm, int masterId, const QList<int>& detailIds, const QString& newStatus)
{
    return dm.runCommand([&] {
        // Read under the lock: another clerk may have changed or shipped them since they were shown.
        if (const std::optional<VaultSeries> series = readSeries(dm.connection(), masterId))
            lockTemplateStock(dm.connection(), series->templateId);
        const QList<SelectedItem> items = selectedItems(dm.connection(), detailIds);
        if (QString refusal = updateRefusal(items); !refusal.isEmpty())
            return DetailUpdate{std::nullopt, refusal};
        int change = 0;
        QList<int> changed;
        for (qsizetype i = 0; i < detailIds.size(); ++i) {
            if (items[i].status == newStatus)
                continue;
            changed.append(detailIds[i]);
            change += availabilityChange(items[i].status, newStatus);
        }
        dm.items().updateMany(changed, {{field::IvStat, newStatus}});
        if (const std::optional<VaultSeries> series = readSeries(dm.connection(), masterId))
            dm.series().update(masterId, {{field::IvAvailable, series->available + change}});
        return DetailUpdate{change, QString()};
    });
}

} // namespace dv
