#pragma once

#include "report/page_model.h"

#include <QDateTime>

namespace dv::report {

struct Report;

// Lays the report out into pages. `printedAt` is the time printed by {date},
// {time} and Context::printedAt(). A band taller than a whole page is placed
// at the top of a page and runs past its foot.
Document layoutReport(const Report& report, const QDateTime& printedAt);

// The height in points that `text` needs when broken into lines of `width` points.
qreal wrappedTextHeight(const QString& text, const QFont& font, qreal width);
// The width in points of `text` on one line.
qreal textWidth(const QString& text, const QFont& font);

} // namespace dv::report
