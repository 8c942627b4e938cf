/*
 * Builds the report fonts from ordered family lists, so Qt picks the first installed family, with
 * a style hint steering the fallback when none is installed.
 */
#include "report/report_fonts.h"

#include <QStringList>

namespace dv::report {

namespace {
QFont makeFont(const QStringList& families, qreal pointSize, bool bold, QFont::StyleHint hint)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    // Set as a float so that fractional sizes such as 8.5 are kept.
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}
} // namespace

QFont sansFont(qreal pointSize, bool bold)
{
    return makeFont({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}, pointSize, bold,
                    QFont::SansSerif);
}

QFont monoFont(qreal pointSize, bool bold)
{
    return makeFont({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")}, pointSize, bold,
                    QFont::Monospace);
}

QFont ocrFont(qreal pointSize)
{
    // fonts-ocr-a names its family "OCRA"; other installations call it "OCR A" or "OCR A Extended".
    return makeFont({QStringLiteral("OCRA"), QStringLiteral("OCR A"), QStringLiteral("OCR A Extended")},
                    pointSize, false, QFont::Monospace);
}

} // namespace dv::report
