// Shipping stock to a dealer, by hand or for an order line: the checks, the
// messages and the detail error log around the writing steps.
#include "dealers/shipping.h"

#include "core/held_prompter.h"
#include "core/log_file.h"
#include "core/prompter.h"
#include "core/site_settings.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "database/stock_lock.h"
#include "dealers/order_lookups.h"
#include "dealers/shipment_writer.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

namespace {

// RAVDealerID of the order line holds the dealer's DMVLicense in fewer characters.
constexpr int kRavDealerIdWidth = 10;

// The item in the way, as the detail error log records it.
QString itemLogLine(const DbConnection& db, int detailId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT IvGroupID, IvDealerID, IvSerial, IvStat, IvClerk FROM %1 "
                                         "WHERE DetailIdCode = ?")
                              .arg(vaultTable("IvDetail")),
                          {detailId});
    if (!q.next())
        return {};
    return QStringLiteral("Grp:%1 Dlr:%2 Serial:%3 Stat:%4 Clerk:%5")
        .arg(q.value(0).toInt())
        .arg(q.value(1).toInt())
        .arg(q.value(2).toString(), q.value(3).toString(), q.value(4).toString());
}

// An item in the way shortens the run below what the series' count offers.
bool runStopsAtItem(const ShipmentStart& start)
{
    return start.blockingDetailId != 0;
}

// A dealer whose licence does not fit the order line is refused before anything is written.
bool licenceFits(Prompter& prompter, const ShipmentDealer& dealer)
{
    if (dealer.dmvLicense.size() <= kRavDealerIdWidth)
        return true;
    prompter.information(licenceTooLongText(dealer.name, dealer.dmvLicense));
    return false;
}

ShipmentOutcome refused()
{
    ShipmentOutcome outcome;
    outcome.refused = true;
    return outcome;
}

// After a rolled-back shipment the views may show rows the rollback undid.
void rereadShippingViews(DataModule& dm)
{
    for (TableCursor* view : {&dm.groups(), &dm.groupItems(), &dm.items(), &dm.series(), &dm.orderLines()})
        view->reread();
}

// Fills a plan in, or shows the clerk why there is none and returns false.
using ShipmentPlanner = std::function<bool(ShipmentPlan&, Prompter&)>;

// Plans and writes a shipment of the template in one transaction that holds the
// template's stock, so that no other clerk's command takes the same items in between;
// what the planning shows the clerk waits until the stock is let go. When the items run
// out, nothing is written, the detail error log gets the line and the clerk is asked
// to call support.
ShipmentOutcome planAndWrite(DataModule& dm, Prompter& prompter, LogFile& detailLog, int templateId,
                             const ShipmentPlanner& planner, const QString& supportPhone,
                             const ShipmentFollowUp& followUp = {})
{
    HeldPrompter held(prompter);
    try {
        const ShipmentOutcome outcome = dm.runCommand([&] {
            lockTemplateStock(dm.connection(), templateId);
            ShipmentPlan plan;
            return planner(plan, held) ? writeShipment(dm, plan, followUp) : refused();
        });
        held.showHeld();
        return outcome;
    } catch (const ItemsRunOut& e) {
        rereadShippingViews(dm);
        detailLog.add(e.message());
        prompter.error(runOutErrorText(e.message(), supportPhone));
        return refused();
    } catch (...) {
        rereadShippingViews(dm);
        throw;
    }
}

} // namespace

QString noInventoryText(const QString& description)
{
    return QStringLiteral("No inventory available\r\r") + description;
}

QString quantityRangeText(int limit)
{
    return QStringLiteral("Quanity Must Be Between \r1 and ") + QString::number(limit);
}

QString titlesCannotBeShippedText()
{
    return QStringLiteral("Titles cannot be shipped to dealers");
}

QString cantLocateInventoryText()
{
    return QStringLiteral("Can't locate inventory");
}

QString itemInTheWayText(const ShipmentStart& start, int caseSize)
{
    return QStringLiteral("Item %1 is %2: ship at most %3 from this series.")
        .arg(start.blockingSerial, statusText(start.blockingStatus))
        .arg(start.limit / caseSize);
}

QString licenceTooLongText(const QString& dealerName, const QString& licence)
{
    return QStringLiteral("The ZIV License \"%1\" of %2 is longer than the %3 characters an order line "
                          "records.\rCorrect the dealer's ZIV License, then ship again.")
        .arg(licence, dealerName)
        .arg(kRavDealerIdWidth);
}

QString runOutErrorText(const QString& logLine, const QString& supportPhone)
{
    return logLine + QStringLiteral("\rCall ZEB Support ") + supportPhone +
           QStringLiteral("\rbefore closing this window");
}

QString shipmentStartRefusal(const ShippingTemplate& tpl, const ShipmentStart& start)
{
    if (start.limit < 1)
        return noInventoryText(tpl.description);
    if (start.limit >= tpl.caseSize())
        return {};
    if (runStopsAtItem(start))
        return QStringLiteral("Item %1 is %2: only %3 units from %4 can ship, less than a case of %5.")
            .arg(start.blockingSerial, statusText(start.blockingStatus))
            .arg(start.limit)
            .arg(start.firstSerial)
            .arg(tpl.caseSize());
    return QStringLiteral("Only %1 units from %2 are left in the series, less than a case of %3.")
        .arg(start.limit)
        .arg(start.firstSerial)
        .arg(tpl.caseSize());
}

QuantityRefusal quantityRefusal(const ShipmentStart& start, int quantityUnits)
{
    if (start.limit < 1)
        return QuantityRefusal::NoStock;
    if (quantityUnits > start.limit && runStopsAtItem(start))
        return QuantityRefusal::ItemInTheWay;
    if (quantityUnits < 1 || quantityUnits > start.limit)
        return QuantityRefusal::OutOfRange;
    return QuantityRefusal::None;
}

ShipmentOutcome shipManualOrder(DataModule& dm, Prompter& prompter, LogFile& detailLog, int dealerId,
                                int templateId, int quantityUnits, const QString& supportPhone)
{
    const DbConnection& db = dm.connection();
    const auto planner = [&](ShipmentPlan& plan, Prompter& shown) {
        plan.tpl = shippingTemplate(db, templateId);
        if (!plan.tpl.shippable()) {
            shown.information(titlesCannotBeShippedText());
            return false;
        }
        plan.start = firstAvailableSerial(db, plan.tpl);
        switch (quantityRefusal(plan.start, quantityUnits)) {
        case QuantityRefusal::None:
            break;
        case QuantityRefusal::NoStock:
            shown.information(noInventoryText(plan.tpl.description));
            return false;
        case QuantityRefusal::ItemInTheWay:
            detailLog.add(itemLogLine(db, plan.start.blockingDetailId));
            shown.information(itemInTheWayText(plan.start, plan.tpl.caseSize()));
            return false;
        case QuantityRefusal::OutOfRange:
            shown.error(quantityRangeText(plan.start.limit / plan.tpl.caseSize()));
            return false;
        }
        plan.dealer = shipmentDealer(db, dealerId);
        if (!licenceFits(shown, plan.dealer))
            return false;
        plan.quantity = quantityUnits;
        plan.lastSerial = shipmentEndSerial(db, plan.tpl, plan.start, plan.quantity);
        return true;
    };
    return planAndWrite(dm, prompter, detailLog, templateId, planner, supportPhone);
}

ShipmentOutcome shipOrderLine(DataModule& dm, Prompter& prompter, LogFile& detailLog, int orderLineId,
                              const QString& supportPhone, const ShipmentFollowUp& followUp)
{
    const DbConnection& db = dm.connection();
    QSqlQuery q = db.exec(QStringLiteral("SELECT DealerID, IvTemplateID, OrderQty, CMF, IvTagCode FROM %1 "
                                         "WHERE IdCode = ?")
                              .arg(vaultTable("IvOrders")),
                          {orderLineId});
    if (!q.next())
        throw Error(QStringLiteral("There is no order line %1.").arg(orderLineId));
    const int orderQty = q.value(2).toInt();
    const QString dealerCode = q.value(3).toString();
    const QString tagCode = q.value(4).toString();
    // A line from the host goes where its codes lead now; a line without host codes
    // (written here) keeps its own dealer and template.
    std::optional<OrderLineTarget> target = OrderLineTarget{q.value(0).toInt(), q.value(1).toInt()};
    if (!dealerCode.isEmpty() || !tagCode.isEmpty())
        target = orderLineTarget(db, dealerCode, tagCode);
    if (!target) {
        prompter.information(unmatchedOrderCodesText(dealerCode, tagCode));
        return refused();
    }
    const auto planner = [&](ShipmentPlan& plan, Prompter& shown) {
        plan.orderLineId = orderLineId;
        plan.orderQty = orderQty;
        plan.tpl = shippingTemplate(db, target->templateId);
        if (!plan.tpl.shippable()) {
            shown.information(titlesCannotBeShippedText());
            return false;
        }
        plan.dealer = shipmentDealer(db, target->dealerId);
        if (!licenceFits(shown, plan.dealer))
            return false;
        plan.start = firstAvailableSerial(db, plan.tpl);
        // One shipment never spans two series nor passes an item that is not Available;
        // the rest of the order waits as a back order.
        plan.quantity = std::max(0, std::min(plan.orderQty, plan.start.limit));
        if (plan.orderQty > plan.start.limit && runStopsAtItem(plan.start))
            detailLog.add(itemLogLine(db, plan.start.blockingDetailId));
        plan.lastSerial = shipmentEndSerial(db, plan.tpl, plan.start, plan.quantity);
        return true;
    };
    return planAndWrite(dm, prompter, detailLog, target->templateId, planner, supportPhone, followUp);
}

QString unmatchedOrderCodesText(const QString& dealerCode, const QString& tagCode)
{
    return QStringLiteral(
               "The order line's dealer code \"%1\" or tag code \"%2\" names no dealer or template; "
               "nothing was shipped.")
        .arg(dealerCode, tagCode);
}

std::unique_ptr<LogFile> openDetailErrorLog(const QString& logsFolder)
{
    return LogFile::inFolder(logsFolder, QStringLiteral("DetailErr.log"), true);
}

} // namespace dv
