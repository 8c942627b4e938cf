#pragma once

#include "report/report.h"

namespace dv {

class DbConnection;

// "Outstanding Dealer Inventory Orders": the order lines still to be filled (ShipQty
// blank or below OrderQty) of templates that are not retired, by dealer name; per
// line the dealer, the description, the quantity ordered, the quantity shipped and
// the ordered quantity again as back ordered. Letter, portrait; printed when empty
// too. The report reads the lines as it is laid out.
report::Report outstandingOrdersReport(const DbConnection& db);

} // namespace dv
