#pragma once

#include "core/site_settings.h"

#include <QString>
#include <functional>
#include <memory>

namespace dv {

class DataModule;
class DbConnection;
class Prompter;
class LogFile;

// The template fields shipping reads.
struct ShippingTemplate
{
    int templateId = 0;
    QString description, tagType, invType, tagCode, beginTemplate, endTemplate;
    bool retired = false;
    bool shippable() const;  // not tag type "T", not retired
    int caseSize() const;    // 50 for "P"/"C", else 1 (core/vocabularies caseSize)
    bool itemByItem() const; // tracked item by item (IvType "D")
};
ShippingTemplate shippingTemplate(const DbConnection& db, int templateId);

// Where the next shipment of a template starts.
struct ShipmentStart
{
    int masterId = 0;    // the first series with stock; 0 when none
    QString firstSerial; // empty when none
    int limit = 0;       // units that one shipment can take from there (series' IvAvailable, and for
                         // item-by-item templates at most the run of consecutive Available items)
    // Item by item, when the run ends before the series' IvAvailable: the first item after the run,
    // which is not Available (empty when none).
    QString blockingSerial;
    QString blockingStatus;   // its status letter
    int firstDetailId = 0;    // item by item: the first item's DetailIdCode
    int blockingDetailId = 0; // item by item: the DetailIdCode of the item in the way (0 when none)
};
// The first series of the template with stock (series with IvAvailable above 0, in the order
// received; item by item, a series none of whose items is Available has none) and where in it the
// next shipment starts: item by item, the series' first Available item, found along the index
// byMasterID; for "N" series IvSerialBeg advanced under IvBeginTemplate by IvCount - IvAvailable
// steps (the units gone are the first ones); for "Q" series IvSerialBeg.
ShipmentStart firstAvailableSerial(const DbConnection& db, const ShippingTemplate& tpl);
// The last serial of a shipment of `quantity` units from `start`: item by item the serial of the
// quantity-th item, "N" series the first serial advanced by quantity - 1 under IvEndTemplate, "Q"
// series the series' last serial; empty when quantity < 2.
QString shipmentEndSerial(const DbConnection& db, const ShippingTemplate& tpl, const ShipmentStart& start,
                          int quantity);

// Texts and checks the Assign screen uses.
// "No inventory available\r\r" + description (\r as line break)
QString noInventoryText(const QString& description);
QString quantityRangeText(int limit); // "Quanity Must Be Between \r1 and " + limit
QString titlesCannotBeShippedText();  // "Titles cannot be shipped to dealers"
QString cantLocateInventoryText();    // "Can't locate inventory"

// What a shipment did.
struct ShipmentOutcome
{
    bool refused = false; // a refusal was shown to the clerk; nothing written
    int quantity = 0;     // units shipped (0: nothing)
    int groupId = 0;      // the new IvGroups row (0 when none)
    int orderLineId = 0;  // the IvOrders row written
    QString firstSerial, lastSerial;
};
// A manual order from "Assign New Dealer Inventory": `quantityUnits` already multiplied by the case
// size; writes group, items (+history), series IvAvailable and a new "9999999" order line in ONE
// transaction; refusals (title/retired, no stock, quantity out of range or beyond the run, dealer
// licence too long for RAVDealerID) are shown through the prompter and write nothing. When the
// items run out while they are assigned, everything is rolled back, the detail error log gets the
// "DB Error Assigning Inventory" line and the clerk is asked to call `supportPhone`.
ShipmentOutcome shipManualOrder(DataModule& dm, Prompter& prompter, LogFile& detailLog, int dealerId,
                                int templateId, int quantityUnits,
                                const QString& supportPhone = SiteSettings::defaultSupportPhone());
// More writes that belong to a shipment's transaction, run after its order line is
// written; when they throw, the shipment is rolled back with them.
using ShipmentFollowUp = std::function<void(const ShipmentOutcome&)>;
// Processing one order line: ships min(OrderQty, limit), back-orders the rest (BackOrderQty), all
// in one transaction together with `followUp`; an item in the way of the order gets a line in the
// detail error log. A line from the host ships to the dealer and template its codes name now
// (orderLineTarget), and takes their keys; a line whose codes name none is refused
// (unmatchedOrderCodesText); a line without host codes ships to its own dealer and template.
ShipmentOutcome shipOrderLine(DataModule& dm, Prompter& prompter, LogFile& detailLog, int orderLineId,
                              const QString& supportPhone = SiteSettings::defaultSupportPhone(),
                              const ShipmentFollowUp& followUp = {});

// The refusal of an order line whose dealer code or tag code names no dealer or template.
QString unmatchedOrderCodesText(const QString& dealerCode, const QString& tagCode);

// Why no shipment of the template can start from `start`: no stock ("No inventory
// available..."), or less than one case where the template ships whole cases (the
// series' rest, or the run up to an item that is not Available). Empty when it can.
QString shipmentStartRefusal(const ShippingTemplate& tpl, const ShipmentStart& start);

// Why a manual order of `quantityUnits` cannot ship from `start`: no stock (limit below 1), more
// than the run when an item stands in the way, or outside 1 to the limit.
enum class QuantityRefusal { None, NoStock, ItemInTheWay, OutOfRange };
QuantityRefusal quantityRefusal(const ShipmentStart& start, int quantityUnits);
// "Item <serial> is <status text>: ship at most <n> from this series.", n in the clerk's units.
QString itemInTheWayText(const ShipmentStart& start, int caseSize);
// The refusal of a dealer whose DMVLicense does not fit the order line's RAVDealerID.
QString licenceTooLongText(const QString& dealerName, const QString& licence);
// The error shown when the items run out: the log line, then "Call ZEB Support " and the number,
// then "before closing this window", on three lines.
QString runOutErrorText(const QString& logLine, const QString& supportPhone);

// The detail error log "DetailErr.log" in the logs folder, time-stamped lines.
std::unique_ptr<LogFile> openDetailErrorLog(const QString& logsFolder);

} // namespace dv
