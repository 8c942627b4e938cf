#pragma once

#include <QFont>

namespace dv::report {

// The report typefaces: Liberation Sans for Arial, Liberation Mono for
// Courier New, and OCR-A for the machine-readable line of a title. Sizes in points.
QFont sansFont(qreal pointSize = 10, bool bold = false);
QFont monoFont(qreal pointSize = 10, bool bold = false);
QFont ocrFont(qreal pointSize = 12);

} // namespace dv::report
