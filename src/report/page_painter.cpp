#include "report/page_painter.h"

#include "core/errors.h"
#include "report/page_model.h"
#include "report/page_stream.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace dv::report {

namespace {
QPen penFor(const Element& e, qreal pixelsPerPoint)
{
    QPen pen(e.color);
    pen.setWidthF(e.penWidth * pixelsPerPoint);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QRectF scaled(const QRectF& r, qreal s)
{
    return QRectF(r.left() * s, r.top() * s, r.width() * s, r.height() * s);
}

// What was last set on the painter for a text, so that a page of texts in a few
// fonts sets each font once per run of texts rather than once per text.
struct TextState
{
    QFont font;
    bool fontSet = false;
    QColor color;
    bool penSet = false; // false after a line or frame set another pen
};

void paintText(QPainter& painter, const Element& e, qreal pixelsPerPoint, TextState& state)
{
    const QRectF rect = scaled(e.rect, pixelsPerPoint);
    if (e.fill.isValid())
        painter.fillRect(rect, e.fill);
    if (e.penWidth > 0) {
        painter.setPen(penFor(e, pixelsPerPoint));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
    if (!state.fontSet || state.font != e.font) {
        // Fonts are sized in points of the device; scale them to the zoom in use.
        QFont font = e.font;
        const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
        font.setPointSizeF(e.font.pointSizeF() * pixelsPerPoint * pointsPerInch / dpi);
        painter.setFont(font);
        state.font = e.font;
        state.fontSet = true;
    }
    if (!state.penSet || e.penWidth > 0 || state.color != e.color) {
        painter.setPen(e.color);
        state.color = e.color;
        state.penSet = true;
    }
    // A single line is never cut at its item's edge: on the screen, glyphs rounded to
    // whole pixels can make a line a little wider than it was measured when laid out.
    const int flags = int(e.alignment) | (e.wrap ? Qt::TextWordWrap : Qt::TextSingleLine | Qt::TextDontClip);
    painter.drawText(rect, flags, e.text);
}

void paintCheckMark(QPainter& painter, const QRectF& box, qreal pixelsPerPoint)
{
    QPen pen(Qt::black);
    pen.setWidthF(qMax(box.width() / 8, pixelsPerPoint));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF tick[] = {box.topLeft() + QPointF(box.width() * 0.2, box.height() * 0.55),
                            box.topLeft() + QPointF(box.width() * 0.42, box.height() * 0.78),
                            box.topLeft() + QPointF(box.width() * 0.82, box.height() * 0.22)};
    painter.drawPolyline(tick, 3);
}

void paintElement(QPainter& painter, const Element& e, qreal pixelsPerPoint, TextState& state)
{
    switch (e.kind) {
    case Element::Kind::Text:
        paintText(painter, e, pixelsPerPoint, state);
        return;
    case Element::Kind::Line:
        painter.setPen(penFor(e, pixelsPerPoint));
        painter.drawLine(scaled(e.rect, pixelsPerPoint).topLeft(),
                         scaled(e.rect, pixelsPerPoint).bottomRight());
        break;
    case Element::Kind::Box:
        if (e.fill.isValid())
            painter.fillRect(scaled(e.rect, pixelsPerPoint), e.fill);
        if (e.penWidth > 0) {
            painter.setPen(penFor(e, pixelsPerPoint));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(scaled(e.rect, pixelsPerPoint));
        }
        if (e.checked)
            paintCheckMark(painter, scaled(e.rect, pixelsPerPoint), pixelsPerPoint);
        break;
    }
    state.penSet = false; // a line or box pen is set now
}

QPageLayout layoutFor(const PageSetup& setup)
{
    const QPageSize size(setup.paper == Paper::Legal ? QPageSize::Legal : QPageSize::Letter);
    const auto orientation =
        setup.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    QPageLayout layout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode); // a printer's own minimum margins must not move the origin
    return layout;
}
} // namespace

void paintPage(QPainter& painter, const Page& page, qreal pixelsPerPoint)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    TextState state;
    for (const Element& e : page.elements)
        paintElement(painter, e, pixelsPerPoint, state);
    painter.restore();
}

bool paintDocument(QPagedPaintDevice& device, const Document& document)
{
    PageStream pages(document);
    return paintPages(device, pages);
}

bool paintPages(QPagedPaintDevice& device, PageStream& pages)
{
    device.setPageLayout(layoutFor(pages.setup()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const qreal pixelsPerPoint = device.logicalDpiX() / pointsPerInch;
    for (const Page* page = pages.next(); page; page = pages.next()) {
        if (pages.pagesHandedOut() > 1)
            device.newPage();
        paintPage(painter, *page, pixelsPerPoint);
    }
    return painter.end();
}

void writePdf(const Document& document, const QString& path)
{
    PageStream pages(document);
    writePdf(pages, path);
}

void writePdf(PageStream& pages, const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(pages.name());
    writer.setCreator(QStringLiteral("DV Tagdesk"));
    if (!paintPages(writer, pages))
        throw Error(QStringLiteral("Cannot write the PDF file ") + QFileInfo(path).absoluteFilePath());
}

void writePdf(const Report& report, const QDateTime& printedAt, const QString& path)
{
    PageStream pages(report, printedAt);
    writePdf(pages, path);
}

} // namespace dv::report
