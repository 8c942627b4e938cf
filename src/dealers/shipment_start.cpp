// Where a shipment of a template starts and ends: the first series with stock,
// its first Available item (or, for series without items, the serial counted
// from the series' available count), the run one shipment may take, and the
// shipment's last serial.
#include "dealers/shipping.h"

#include "core/errors.h"
#include "core/vocabularies.h"
#include "database/db_connection.h"
#include "inventory/serial_advance.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>
#include <limits>
#include <optional>

namespace dv {

namespace {

struct StockSeries
{
    int masterId = 0;
    QString serialBeg, serialEnd;
    int count = 0;
    int available = 0;
};

// The template's series with stock, in the order received (index byTemplateID),
// read as they are needed.
class SeriesWithStock
{
public:
    SeriesWithStock(const DbConnection& db, int templateId)
        : m_query(
              db.exec(QStringLiteral("SELECT MasterIdCode, IvSerialBeg, IvSerialEnd, IvCount, IvAvailable "
                                     "FROM %1 WHERE TemplateID = ? AND IvAvailable > 0 "
                                     "ORDER BY TemplateID, MasterIdCode")
                          .arg(vaultTable("IvMaster")),
                      {templateId}))
    {
    }
    std::optional<StockSeries> next()
    {
        if (!m_query.next())
            return std::nullopt;
        return StockSeries{m_query.value(0).toInt(), m_query.value(1).toString(), m_query.value(2).toString(),
                           m_query.value(3).toInt(), m_query.value(4).toInt()};
    }

private:
    QSqlQuery m_query;
};

// The items of a series are ordered as received (index byMasterID, then the key),
// which is serial order. The index byMasterIDStat holds each series' items by
// status in that order, so the queries below seek instead of reading items.

QVariant firstValue(const DbConnection& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = db.exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

// The series' first Available item: its key and serial; none when no item is Available.
std::optional<std::pair<int, QString>> firstAvailableItem(const DbConnection& db, int masterId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DetailIdCode, IvSerial FROM %1 "
                                         "WHERE IvMasterID = ? AND IvStat = ? ORDER BY DetailIdCode LIMIT 1")
                              .arg(vaultTable("IvDetail")),
                          {masterId, item_status::Available});
    if (!q.next())
        return std::nullopt;
    return std::pair{q.value(0).toInt(), q.value(1).toString()};
}

// The first item after `afterDetailId` whose status is not Available: for each
// status the series' items have (found one after the other along the index), the
// first item of that status after the key; the earliest of them. 0 when none.
int firstItemNotAvailable(const DbConnection& db, int masterId, int afterDetailId)
{
    const QString table = vaultTable("IvDetail");
    const QString firstOfStatus =
        QStringLiteral("SELECT MIN(DetailIdCode) FROM %1 WHERE IvMasterID = ? AND %2 AND DetailIdCode > ?");
    const auto firstKey = [&](const QString& statusCondition, const QVariantList& status) {
        const QVariant key = firstValue(db, firstOfStatus.arg(table, statusCondition),
                                        QVariantList{masterId} + status + QVariantList{afterDetailId});
        return key.isNull() ? 0 : key.toInt();
    };
    const auto earliest = [](int a, int b) { return a == 0 ? b : (b == 0 ? a : std::min(a, b)); };
    int found = firstKey(QStringLiteral("IvStat IS NULL"), {});
    const QString nextStatus =
        QStringLiteral("SELECT MIN(IvStat) FROM %1 WHERE IvMasterID = ? AND IvStat > ?").arg(table);
    QVariant status = firstValue(
        db,
        QStringLiteral("SELECT MIN(IvStat) FROM %1 WHERE IvMasterID = ? AND IvStat IS NOT NULL").arg(table),
        {masterId});
    for (; !status.isNull(); status = firstValue(db, nextStatus, {masterId, status}))
        if (status.toString() != item_status::Available)
            found = earliest(found, firstKey(QStringLiteral("IvStat = ?"), {status}));
    return found;
}

// How many items of the series lie from `fromDetailId` up to (not including)
// `toDetailId` (0: the series' end); counted in the index, not read.
int itemsFrom(const DbConnection& db, int masterId, int fromDetailId, int toDetailId)
{
    return firstValue(
               db,
               QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IvMasterID = ? AND DetailIdCode >= ? AND "
                              "DetailIdCode < ?")
                   .arg(vaultTable("IvDetail")),
               {masterId, fromDetailId, toDetailId == 0 ? std::numeric_limits<int>::max() : toDetailId})
        .toInt();
}

// Item by item: the series' first Available item and the run of Available items
// from there that one shipment can take; none when no item is Available.
std::optional<ShipmentStart> itemStart(const DbConnection& db, const StockSeries& series)
{
    const auto first = firstAvailableItem(db, series.masterId);
    if (!first)
        return std::nullopt;
    ShipmentStart start;
    start.masterId = series.masterId;
    start.firstDetailId = first->first;
    start.firstSerial = first->second;
    // The run ends at the first item in the way or at the series' last item.
    const int inTheWay = firstItemNotAvailable(db, series.masterId, first->first);
    start.limit = std::min(series.available, itemsFrom(db, series.masterId, first->first, inTheWay));
    if (inTheWay != 0 && start.limit < series.available) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT IvSerial, IvStat FROM %1 WHERE DetailIdCode = ?")
                                  .arg(vaultTable("IvDetail")),
                              {inTheWay});
        q.next();
        start.blockingDetailId = inTheWay;
        start.blockingSerial = q.value(0).toString();
        start.blockingStatus = q.value(1).toString();
    }
    return start;
}

// A series without items: the units already gone are the first ones, so the
// next serial lies that many steps after the series' first serial.
ShipmentStart countedStart(const ShippingTemplate& tpl, const StockSeries& series)
{
    ShipmentStart start;
    start.masterId = series.masterId;
    start.limit = series.available;
    start.firstSerial = tpl.invType == QLatin1String("N")
                            ? advanceSerial(series.serialBeg, tpl.beginTemplate, tpl.description, tpl.tagType,
                                            series.count - series.available)
                                  .value()
                            : series.serialBeg;
    return start;
}

} // namespace

bool ShippingTemplate::shippable() const
{
    return tagType != QLatin1String("T") && !retired;
}

int ShippingTemplate::caseSize() const
{
    return dv::caseSize(tagType);
}

bool ShippingTemplate::itemByItem() const
{
    return invType == QLatin1String("D");
}

ShippingTemplate shippingTemplate(const DbConnection& db, int templateId)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT IvDescription, IvTagType, IvType, IvTagCode, IvBeginTemplate, "
                               "IvEndTemplate, IvRetired FROM %1 WHERE TemplateIdCode = ?")
                    .arg(vaultTable("IvTplate")),
                {templateId});
    if (!q.next())
        throw Error(cantLocateInventoryText());
    const auto text = [&q](int column) {
        return q.value(column).isNull() ? QString() : q.value(column).toString();
    };
    ShippingTemplate tpl;
    tpl.templateId = templateId;
    tpl.description = text(0);
    tpl.tagType = text(1);
    tpl.invType = text(2);
    tpl.tagCode = text(3);
    tpl.beginTemplate = text(4);
    tpl.endTemplate = text(5);
    tpl.retired = text(6) == QLatin1String("Y");
    return tpl;
}

ShipmentStart firstAvailableSerial(const DbConnection& db, const ShippingTemplate& tpl)
{
    SeriesWithStock candidates(db, tpl.templateId);
    while (const auto series = candidates.next()) {
        if (!tpl.itemByItem())
            return countedStart(tpl, *series);
        // A series whose count says stock is left but none of whose items is Available has none.
        if (const auto start = itemStart(db, *series))
            return *start;
    }
    return {};
}

QString shipmentEndSerial(const DbConnection& db, const ShippingTemplate& tpl, const ShipmentStart& start,
                          int quantity)
{
    if (quantity < 2 || start.masterId == 0)
        return {};
    const QString table = vaultTable("IvDetail");
    if (tpl.itemByItem()) {
        // The quantity-th item from the first one, or the series' last item.
        const QVariant serial =
            firstValue(db,
                       QStringLiteral("SELECT IvSerial FROM %1 WHERE IvMasterID = ? AND "
                                      "DetailIdCode >= ? ORDER BY DetailIdCode LIMIT 1 OFFSET ?")
                           .arg(table),
                       {start.masterId, start.firstDetailId, quantity - 1});
        if (!serial.isNull())
            return serial.toString();
        return firstValue(
                   db,
                   QStringLiteral("SELECT IvSerial FROM %1 WHERE IvMasterID = ? ORDER BY DetailIdCode DESC "
                                  "LIMIT 1")
                       .arg(table),
                   {start.masterId})
            .toString();
    }
    if (tpl.invType == QLatin1String("N"))
        return advanceSerial(start.firstSerial, tpl.endTemplate, tpl.description, tpl.tagType, quantity - 1)
            .value();
    return firstValue(db,
                      QStringLiteral("SELECT IvSerialEnd FROM %1 WHERE MasterIdCode = ?")
                          .arg(vaultTable("IvMaster")),
                      {start.masterId})
        .toString();
}

} // namespace dv
