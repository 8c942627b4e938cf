/*
 * Shows one laid-out page, which it does not own, as a white sheet with a shadow on a dark
 * backdrop.
 */
#include "report/screens/preview_page_view.h"

#include "report/page_painter.h"

#include <QPainter>

namespace dv {

PreviewPageView::PreviewPageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PreviewPageView::setPage(const report::Page* page, const QSizeF& paperSize)
{
    m_page = page;
    m_paper = paperSize;
    resize(sizeHint());
    update();
}

void PreviewPageView::setScale(qreal pixelsPerPoint)
{
    m_scale = pixelsPerPoint;
    resize(sizeHint());
    update();
}

QSize PreviewPageView::sizeHint() const
{
    // Letter portrait at 1.5 pixels per point gives 918 x 1188 plus the border on each side.
    return (m_paper * m_scale).toSize() + QSize(2 * border, 2 * border);
}

void PreviewPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QRectF sheet(QPointF(border, border), m_paper * m_scale);
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 90));
    painter.fillRect(sheet, Qt::white);
    if (!m_page)
        return;
    painter.translate(sheet.topLeft());
    // Clipping to the sheet keeps unclipped single-line text, and bands running past the foot, off
    // the backdrop.
    painter.setClipRect(QRectF(QPointF(0, 0), sheet.size()));
    report::paintPage(painter, *m_page, m_scale);
}

} // namespace dv
