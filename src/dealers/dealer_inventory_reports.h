#pragma once

#include "dealers/dealer_report_selection.h"
#include "report/report.h"

namespace dv {

class DbConnection;

// "Dealer Inventory Summary" (landscape, nothing printed when empty): per dealer
// with groups, a black band with its name and licence, the headings on a grey
// band and one line per group of the selection (series, clerk, period) whose
// template is not retired.
report::Report dealerInventorySummary(const DbConnection& db, const DealerReportSelection& selection);

// "Dealer Inventory Detail Status" (landscape, nothing printed when empty): per
// dealer, a black band and the headings; per group of the selection its line,
// and under it its items of the chosen employees, changed in the period, whose
// status is one of the selection's item statuses.
report::Report dealerInventoryDetail(const DbConnection& db, const DealerReportSelection& selection);

// The report the selection's kind asks for.
report::Report dealerInventoryReport(const DbConnection& db, const DealerReportSelection& selection);

// "ZEB Agency Dealer Listing" (portrait, nothing printed when empty): every
// dealer by name with its first contact's name, title, phone and extension.
report::Report dealerListing(const DbConnection& db);

} // namespace dv
