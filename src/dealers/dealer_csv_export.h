#pragma once

#include "dealers/dealer_report_selection.h"

#include <QString>

namespace dv {

class DbConnection;

// Exports the selection's Summary or Detail lines to `fileName` (".csv" appended
// when it lacks it) and returns the path written. Rows are read and written one
// at a time; the file appears complete or not at all. Throws dv::Error when a
// query or the file fails; an older file of that name is then left as it was.
//
// Summary: "Dealer Inventory Summary", then per dealer with groups in the period
// (and series): the dealer's name and the time of the export, the headings, and
// one line per group. Detail: "Dealer Inventory Detail", then per dealer with
// groups holding its items: the headings, and per group its line followed by one
// line per item (of the chosen employees).
QString exportDealerInventory(const DbConnection& db, const DealerReportSelection& selection,
                              const QString& fileName);

} // namespace dv
