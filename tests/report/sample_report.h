#pragma once

#include "report/report.h"

#include <QList>
#include <QVariantMap>

namespace dv::test {

// A series summary grouped by description, as later reports will be declared:
// a title, column headings on every page, a heading per description with a
// new page each, one line per series, a total per description, a grand total
// and "Page n of m" with the time of printing at the foot.
report::Report seriesSummaryReport(QList<QVariantMap> rows);

// `count` series rows spread over the given descriptions, in description order.
QList<QVariantMap> seriesRows(const QStringList& descriptions, int perDescription);

} // namespace dv::test
