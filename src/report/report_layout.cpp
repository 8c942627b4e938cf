/*
 * Runs a whole report layout into one Document, and measures text against a hidden 72-dpi image so
 * that metrics come back in points.
 */
#include "report/report_layout.h"

#include "report/layout.h"
#include "report/report.h"

#include <QFontMetricsF>
#include <QImage>

namespace dv::report {

namespace {
// A paint device of 72 dots per inch, so that font metrics come out in points.
const QImage& pointDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        // 72 / 0.0254 is about 2834.6 dots per metre, rounded to 2835, which reads back as 72 dpi.
        const int dotsPerMeter = qRound(pointsPerInch / 0.0254);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}
} // namespace

qreal wrappedTextHeight(const QString& text, const QFont& font, qreal width)
{
    const QFontMetricsF metrics(font, &pointDevice());
    // The 1e6 height leaves the text unbounded vertically, so only the width forces line breaks.
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
}

qreal textWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font, &pointDevice()).horizontalAdvance(text);
}

Document layoutReport(const Report& report, const QDateTime& printedAt)
{
    Document document;
    document.name = report.name;
    document.setup = report.page;
    Layout layout(report, printedAt);
    while (layout.step()) {
    }
    while (layout.hasReadyPage())
        document.pages.append(layout.takePage());
    return document;
}

} // namespace dv::report
