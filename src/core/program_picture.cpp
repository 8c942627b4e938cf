/*
 * Paints the program's icon in a 64-unit square that scale() maps onto the requested pixel size,
 * so the same coordinates serve every size.
 */
#include "core/program_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace dv {

QPixmap programPicture(int size)
{
    QPixmap picture(size, size);
    // The transparent fill keeps the area outside the rounded plate see-through.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // For example, a size of 32 gives a factor of 0.5, so the 56×36 plate becomes 28×18 pixels.
    p.scale(size / 64.0, size / 64.0);

    // The plate.
    p.setPen(QPen(QColor(0x1f, 0x3a, 0x68), 2.5));
    p.setBrush(QColor(0xf4, 0xf1, 0xe8));
    p.drawRoundedRect(QRectF(4, 14, 56, 36), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x3a, 0x68));
    p.drawRect(QRectF(6, 16, 52, 7));
    // The serial.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(0x1f, 0x3a, 0x68));
    p.drawText(QRectF(6, 24, 36, 24), Qt::AlignCenter, QStringLiteral("DV"));
    // The decal in its corner.
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(QColor(0xc8, 0x3a, 0x2a));
    p.drawEllipse(QPointF(50, 42), 7.5, 7.5);
    return picture;
}

} // namespace dv
