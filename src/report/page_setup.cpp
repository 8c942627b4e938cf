/*
 * Derives the sheet size in points from paper kind and orientation, and the content area inside
 * the margins.
 */
#include "report/page_setup.h"

namespace dv::report {

QSizeF PageSetup::paperSize() const
{
    const QSizeF portrait = paper == Paper::Legal ? QSizeF(inch(8.5), inch(14)) : QSizeF(inch(8.5), inch(11));
    // Landscape swaps width and height: Letter becomes 792 x 612.
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

QRectF PageSetup::contentRect() const
{
    const QSizeF size = paperSize();
    return QRectF(margins.left, margins.top, size.width() - margins.left - margins.right,
                  size.height() - margins.top - margins.bottom);
}

} // namespace dv::report
