#pragma once

#include "core/site_settings.h"
#include "dealers/purchase_orders.h"
#include "dealers/shipping.h"

#include <QList>
#include <functional>

namespace dv {

class DataModule;
class LogFile;
class Prompter;

// What one processing of purchase orders did.
struct OrderProcessingOutcome
{
    int purchaseOrders = 0; // purchase orders processed
    int pendingLines = 0;   // pending lines found when their purchase order's turn came
    int filledLines = 0;    // lines that shipped something
    int backOrders = 0;     // remainder lines added for what could not be shipped
    int skippedLines = 0;   // lines whose dealer code or tag code matched nothing, or that vanished
    int refusedLines = 0;   // lines the shipping step refused (with its own message)
};

// "No purchase orders selected"
QString noPurchaseOrdersText();

// The shipping step for one order line, with the writes that must commit with it.
using OrderLineShipping = std::function<ShipmentOutcome(int orderLineId, const ShipmentFollowUp& followUp)>;

// Fills the chosen purchase orders from vault stock, in the order given (a purchase
// order chosen twice is processed once). Each purchase order's lines are read first
// and only those found pending then are visited, so a remainder line added here waits
// for the next processing. For each pending line still pending when its turn comes:
// the dealer whose ZEBCode is the line's CMF and the non-title template whose IvTagCode
// is the line's must exist (otherwise the line is left as it was), then the shipping
// step ships what the first series with stock holds, up to OrderQty. When it shipped
// less than ordered, the line is split in the same transaction: having shipped some,
// it becomes a filled line for what it shipped (OrderChangeFlag cleared) and a new
// pending line, a copy of the line as it was read, takes the rest; having shipped
// nothing, it stays one pending line for the whole quantity. `progress` is called
// after each purchase order with how many are done and how many were chosen. A table
// error ends the processing at that line and goes on to the caller; the lines done
// before it stay done.
OrderProcessingOutcome processPurchaseOrders(DataModule& dm, const QList<PurchaseOrder>& chosen,
                                             const OrderLineShipping& ship,
                                             const std::function<void(int done, int total)>& progress = {});
// The same with the shipping step of order lines (shipOrderLine).
OrderProcessingOutcome
processPurchaseOrders(DataModule& dm, Prompter& prompter, LogFile& detailLog,
                      const QList<PurchaseOrder>& chosen,
                      const std::function<void(int done, int total)>& progress = {},
                      const QString& supportPhone = SiteSettings::defaultSupportPhone());

} // namespace dv
