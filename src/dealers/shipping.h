#pragma once

#include <QString>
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
    bool shippable() const; // not tag type "T", not retired
    int caseSize() const;   // 50 for "P"/"C", else 1 (core/vocabularies caseSize)
};
ShippingTemplate shippingTemplate(const DbConnection& db, int templateId);

// Where the next shipment of a template starts (FirstAvailableSerial).
struct ShipmentStart
{
    int masterId = 0;    // the first series with stock; 0 when none
    QString firstSerial; // empty when none
    int limit = 0;       // units that one shipment can take from there (series' IvAvailable, and for
                         // item-by-item templates at most the run of consecutive Available items)
    // item-by-item: the first item after the run that is not Available (empty when none)
    QString blockingSerial;
    QString blockingStatus; // its status letter
};
ShipmentStart firstAvailableSerial(const DbConnection& db, const ShippingTemplate& tpl);
// The last serial of a shipment of `quantity` units from `start` (ShipmentEndSerial);
// empty when quantity < 2.
QString shipmentEndSerial(const DbConnection& db, const ShippingTemplate& tpl, const ShipmentStart& start,
                          int quantity);

// Texts and checks the Assign screen uses.
// "No inventory available\r\r" + description (\r as line break)
QString noInventoryText(const QString& description);
QString quantityRangeText(int limit); // "Quanity Must Be Between \r1 and " + limit
QString titlesCannotBeShippedText();  // "Titles cannot be shipped to dealers"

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
// transaction; refusals (title/retired, quantity beyond the run, dealer licence too long for
// RAVDealerID) are shown through the prompter and write nothing.
ShipmentOutcome shipManualOrder(DataModule& dm, Prompter& prompter, LogFile& detailLog, int dealerId,
                                int templateId, int quantityUnits);
// Processing one order line (the orders issue calls it): ships min(OrderQty, limit), back-orders the rest.
ShipmentOutcome shipOrderLine(DataModule& dm, Prompter& prompter, LogFile& detailLog, int orderLineId);

// The detail error log "DetailErr.log" in the logs folder, time-stamped lines.
std::unique_ptr<LogFile> openDetailErrorLog(const QString& logsFolder);

} // namespace dv
