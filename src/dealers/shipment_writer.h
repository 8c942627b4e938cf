#pragma once

#include "core/errors.h"
#include "dealers/shipping.h"

namespace dv {

class DataModule;

// The dealer a shipment goes to, as the order line records it.
struct ShipmentDealer
{
    int dealerId = 0;
    QString name, zebCode, dmvLicense;
};
// The dealer with that DealerIdCode; throws dv::Error when there is none.
ShipmentDealer shipmentDealer(const DbConnection& db, int dealerId);

// One shipment, checked and ready to write.
struct ShipmentPlan
{
    ShippingTemplate tpl;
    ShipmentDealer dealer;
    ShipmentStart start;
    int quantity = 0; // units; 0 writes only the order line
    QString lastSerial;
    int orderLineId = 0; // the order line being processed; 0: a manual order, written as a new line
    int orderQty = 0;    // what the order line asks for
};

// Thrown (and everything rolled back) when the series holds fewer consecutive
// Available items from the first one than the shipment takes; the message is the
// detail error log's line "DB Error Assigning Inventory <first>/<last> <items of
// the series>/<quantity>".
class ItemsRunOut : public Error
{
public:
    using Error::Error;
};

// Writes a shipment in one transaction: the dealer group, the items shipped to it
// (stamped, with their history), the series' available count, the order line and
// then what `followUp` writes. Throws ItemsRunOut, or dv::Error for a failure of the
// tables or of the follow-up, with nothing written.
ShipmentOutcome writeShipment(DataModule& dm, const ShipmentPlan& plan,
                              const ShipmentFollowUp& followUp = {});

// The steps of writeShipment, each within the caller's transaction.
int createDealerGroup(DataModule& dm, const ShipmentPlan& plan);
void assignItemsToGroup(DataModule& dm, const ShipmentPlan& plan, int groupId);
int recordOrderLine(DataModule& dm, const ShipmentPlan& plan, int groupId);

} // namespace dv
