#pragma once

#include "dealers/purchase_orders.h"
#include "dealers/shipping_fixture.h"

namespace dv::test {

// The dealers' vault (see ShippingFixture) with order lines as the host sends them,
// and each line read back as one short text.
struct OrderFixture : ShippingFixture
{
    // A pending line as imported: the dealer's ZEB code and the template's tag code.
    int addLine(int dealerId, const QString& description, const QVariant& quantity,
                const QString& po = QStringLiteral("P000417"), const QVariantMap& more = {})
    {
        const QVariantMap tplRow = row("IvTplate", templateId(description));
        QVariantMap line{{field::DealerID, dealerId},
                         {field::CMF, dealerField(dealerId, field::ZEBCode)},
                         {field::IvTemplateID, tplRow.value(field::TemplateIdCode)},
                         {field::IvDescription, description},
                         {field::IvTagCode, tplRow.value(field::IvTagCode)},
                         {field::POnum, po},
                         {field::OrderQty, quantity},
                         {field::OrderDate, QDate(2026, 3, 5)},
                         {field::ClerkID, "HCLK7"},
                         {field::RAVDealerID, dealerField(dealerId, field::DMVLicense)}};
        line.insert(more);
        return dm->orderLines().insert(line);
    }
    PurchaseOrder order(int dealerId, const QString& po = QStringLiteral("P000417")) const
    {
        return {dealerId, po, {}, {}};
    }
    // A line as "<OrderQty>/<ShipQty>/<BackOrderQty>/<OrderChangeFlag>" with "-" for a
    // blank, and "/G" when it is linked to a dealer group.
    QString lineText(int idCode) const
    {
        const QVariantMap line = row("IvOrders", idCode);
        QStringList parts;
        for (const QString& name :
             {field::OrderQty, field::ShipQty, field::BackOrderQty, field::OrderChangeFlag})
            parts.append(line.value(name).isNull() ? QStringLiteral("-") : line.value(name).toString());
        if (line.value(field::IvGroupID).toInt() > 0)
            parts.append(QStringLiteral("G"));
        return parts.join(QLatin1Char('/'));
    }
    // Every line of the purchase order, in the order added.
    QStringList orderTexts(int dealerId, const QString& po = QStringLiteral("P000417")) const
    {
        QStringList out;
        for (int key : keys("IvOrders", QStringLiteral("DealerID = ? AND POnum = ?"), {dealerId, po}))
            out.append(lineText(key));
        return out;
    }
};

} // namespace dv::test
