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

// The template's series with stock, in the order received (index byTemplateID).
QList<StockSeries> seriesWithStock(const DbConnection& db, int templateId)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT MasterIdCode, IvSerialBeg, IvSerialEnd, IvCount, IvAvailable "
                               "FROM %1 WHERE TemplateID = ? AND IvAvailable > 0 "
                               "ORDER BY TemplateID, MasterIdCode")
                    .arg(vaultTable("IvMaster")),
                {templateId});
    QList<StockSeries> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                    q.value(4).toInt()});
    return out;
}

// The items of a series are ordered as received (index byMasterID, then the key),
// which is serial order; every query below seeks along that index.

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

// Among the `window` items that follow `fromDetailId`, the first one that is not
// Available: its key, serial and status; none when all of them are.
struct ItemInTheWay
{
    int detailId = 0;
    QString serial, status;
};
std::optional<ItemInTheWay> firstItemNotAvailable(const DbConnection& db, int masterId, int fromDetailId,
                                                  int window)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DetailIdCode, IvSerial, IvStat FROM (SELECT DetailIdCode, "
                                         "IvSerial, IvStat FROM %1 WHERE IvMasterID = ? AND DetailIdCode > ? "
                                         "ORDER BY DetailIdCode LIMIT ?) "
                                         "WHERE IvStat IS NULL OR IvStat <> ? ORDER BY DetailIdCode LIMIT 1")
                              .arg(vaultTable("IvDetail")),
                          {masterId, fromDetailId, window, item_status::Available});
    if (!q.next())
        return std::nullopt;
    return ItemInTheWay{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
}

// How many items of the series lie from `fromDetailId` up to (not including)
// `toDetailId`, counting at most `most`.
int itemsFrom(const DbConnection& db, int masterId, int fromDetailId, int toDetailId, int most)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM (SELECT DetailIdCode FROM %1 "
                                         "WHERE IvMasterID = ? AND DetailIdCode >= ? AND DetailIdCode < ? "
                                         "ORDER BY DetailIdCode LIMIT ?)")
                              .arg(vaultTable("IvDetail")),
                          {masterId, fromDetailId, toDetailId, most});
    return q.next() ? q.value(0).toInt() : 0;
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
    const auto inTheWay = firstItemNotAvailable(db, series.masterId, first->first, series.available - 1);
    // The run ends at the first item in the way or at the series' last item.
    start.limit =
        itemsFrom(db, series.masterId, first->first,
                  inTheWay ? inTheWay->detailId : std::numeric_limits<int>::max(), series.available);
    if (inTheWay) {
        start.blockingDetailId = inTheWay->detailId;
        start.blockingSerial = inTheWay->serial;
        start.blockingStatus = inTheWay->status;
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

QString serialField(const DbConnection& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = db.exec(sql, params);
    return q.next() ? q.value(0).toString() : QString();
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
        throw Error(QStringLiteral("Can't locate inventory"));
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
    for (const StockSeries& series : seriesWithStock(db, tpl.templateId)) {
        if (!tpl.itemByItem())
            return countedStart(tpl, series);
        // A series whose count says stock is left but whose items are all gone has none.
        if (const auto start = itemStart(db, series))
            return *start;
    }
    return {};
}

QString shipmentEndSerial(const DbConnection& db, const ShippingTemplate& tpl, const ShipmentStart& start,
                          int quantity)
{
    if (quantity < 2 || start.masterId == 0)
        return {};
    if (tpl.itemByItem())
        // The last of the `quantity` items from the first one, or the series' last item.
        return serialField(db,
                           QStringLiteral("SELECT IvSerial FROM (SELECT DetailIdCode, IvSerial FROM %1 "
                                          "WHERE IvMasterID = ? AND DetailIdCode >= ? ORDER BY DetailIdCode "
                                          "LIMIT ?) ORDER BY DetailIdCode DESC LIMIT 1")
                               .arg(vaultTable("IvDetail")),
                           {start.masterId, start.firstDetailId, quantity});
    if (tpl.invType == QLatin1String("N"))
        return advanceSerial(start.firstSerial, tpl.endTemplate, tpl.description, tpl.tagType, quantity - 1)
            .value();
    return serialField(
        db, QStringLiteral("SELECT IvSerialEnd FROM %1 WHERE MasterIdCode = ?").arg(vaultTable("IvMaster")),
        {start.masterId});
}

} // namespace dv
