#pragma once

#include "report/report.h"

#include <QVariantMap>

namespace dv {

// The shipping labels for the rows of labelRows(): letter, portrait, large bold type;
// one page per dealer holding its label twice, one above the other. Printed even
// when there are no rows.
report::Report shippingLabelReport(const QList<QVariantMap>& rows);

// The route line of a label: "RT " and each character of the route, joined by " / "
// ("12" -> "RT 1 / RT 2"); empty for an empty route.
QString routeLine(const QString& route);

} // namespace dv
