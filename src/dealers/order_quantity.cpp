/*
 * Builds what the quantity dialog shows for a pending order line and turns the text typed there
 * into the field changes saved to that line. orderQuantityEntry reads the line and its template's
 * tag type to set the caption, the label, the arrows' step and their limit. changeOrderQuantity
 * works only on a line already read, while saveOrderQuantity reads the line again, checks it is
 * still pending and writes the changes through the order-lines cursor.
 */
#include "dealers/order_quantity.h"

#include "core/vocabularies.h"
#include "database/data_module.h"
#include "database/field_names.h"
#include "dealers/purchase_orders.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

namespace {

const QString kChangedByAgency = QStringLiteral("R");
// The arrows go up to this many cases.
constexpr int kMostCases = 100;

// A whole number typed, 0 when the text is not one.
int wholeNumber(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 12 " gives 12; text that is not a whole number, such as
    // "12a", gives 0, and a sign is accepted, so "-3" gives -3.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QString orderQuantityLabel(const QVariant& orderQty, const QString& description)
{
    // A null quantity leaves the brackets empty: "() " followed by the description.
    return QStringLiteral("(%1) %2").arg(orderQty.isNull() ? QString() : QString::number(orderQty.toInt()),
                                         description);
}

std::optional<OrderQuantityEntry> orderQuantityEntry(DataModule& dm, int lineId)
{
    const QVariantMap line = orderLine(dm.connection(), lineId);
    if (line.isEmpty() || !isPendingLine(line))
        return std::nullopt;
    QSqlQuery q = dm.connection().exec(
        QStringLiteral("SELECT IvTagType FROM %1 WHERE TemplateIdCode = ?").arg(vaultTable("IvTplate")),
        {line.value(field::IvTemplateID)});
    if (!q.next())
        return std::nullopt;
    const QString tagType = q.value(0).toString();
    OrderQuantityEntry entry;
    entry.lineId = lineId;
    entry.dealerName = dm.dealerName(line.value(field::DealerID).toString());
    entry.orderQty = line.value(field::OrderQty);
    entry.description = orderQuantityLabel(entry.orderQty, line.value(field::IvDescription).toString());
    entry.step = caseSize(tagType);
    // The limit is 100 cases in units: a case size of 10 lets the arrows reach 1000.
    entry.maximum = kMostCases * entry.step;
    entry.typing = tagType != QLatin1String("P") && tagType != QLatin1String("C");
    return entry;
}

std::optional<QVariantMap> changeOrderQuantity(const QVariantMap& line, const QString& entry)
{
    const int quantity = wholeNumber(entry);
    // A blank OrderQty reads as 0 here, so an entry of "0" or "" against a blank quantity, or ""
    // against 0, counts as no change.
    if (quantity == line.value(field::OrderQty).toInt())
        return std::nullopt;
    // Only an empty entry stores null; unreadable text such as "abc" stores 0.
    const QVariant stored = entry.trimmed().isEmpty() ? QVariant() : QVariant(quantity);
    QVariantMap changes{{field::OrderQty, stored}};
    // BackOrderQty is kept equal to the new quantity only when it already holds a value.
    if (!line.value(field::BackOrderQty).isNull())
        changes.insert(field::BackOrderQty, stored);
    // An existing change flag is left as it is; "R" is written only into a blank one.
    if (line.value(field::OrderChangeFlag).toString().isEmpty())
        changes.insert(field::OrderChangeFlag, kChangedByAgency);
    return changes;
}

bool saveOrderQuantity(DataModule& dm, int lineId, const QString& entry)
{
    const QVariantMap line = orderLine(dm.connection(), lineId);
    // Reading the line again means an open dialog cannot change a line that was filled or removed
    // meanwhile.
    if (line.isEmpty() || !isPendingLine(line))
        return false;
    const std::optional<QVariantMap> changes = changeOrderQuantity(line, entry);
    if (!changes)
        return false;
    dm.orderLines().update(lineId, *changes);
    return true;
}

} // namespace dv
