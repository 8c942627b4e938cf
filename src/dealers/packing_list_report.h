#pragma once

#include "report/report.h"

#include <QVariantMap>

namespace dv {

class DbConnection;

// The agency's own profile (DVAgency, its first row): the sender on the packing list.
QVariantMap agencyAddress(const DbConnection& db);

// "Packing List" for the rows of packingListRows(): letter, portrait; per dealer a page
// of its own with "Ship To:" and the agency beside it, a white-on-black column heading,
// one line per group with empty boxes for the packer's and the receiver's initials, and
// the signing lines at the bottom of the dealer's last page. No page without rows.
report::Report packingListReport(const QList<QVariantMap>& rows, const QVariantMap& agency);

// A dealer's or the agency's city line: City, a blank, State, a blank and Zip.
QString cityLine(const QString& city, const QString& state, const QString& zip);

} // namespace dv
