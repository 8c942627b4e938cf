/*
 * Makes Items through static factories that set the kind, rectangle, font or text function, and
 * refines them with setters that return the item for chaining. Every text factory goes through
 * calc(), which installs the text function and the default sans font, so the later size(), bold()
 * and italic() calls adjust that font.
 */
#include "report/item.h"

#include "report/report_fonts.h"
#include "report/text_template.h"

namespace dv::report {

Item Item::calc(TextFunction function)
{
    Item item(Kind::Text);
    item.m_text = std::move(function);
    // font() replaces this font wholesale; size(), bold() and italic() change the font held at the
    // time of the call, so their order against font() matters.
    item.m_font = sansFont();
    return item;
}

Item Item::text(const QString& text)
{
    return calc([text](const Context&) { return text; });
}

Item Item::field(const QString& name)
{
    return calc([name](const Context& context) { return context.text(name); });
}

Item Item::date(const QString& name)
{
    return calc([name](const Context& context) { return context.dateText(name); });
}

Item Item::format(const QString& pattern)
{
    return calc([pattern](const Context& context) { return expandTemplate(pattern, context); });
}

Item Item::line(qreal x1, qreal y1, qreal x2, qreal y2, qreal width)
{
    Item item(Kind::Line);
    // The two end points are stored as the rectangle's top-left and bottom-right corners as given,
    // without normalizing.
    item.m_rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    item.m_penWidth = width;
    return item;
}

Item Item::box(qreal x, qreal y, qreal w, qreal h, qreal penWidth)
{
    Item item(Kind::Box);
    item.m_rect = QRectF(x, y, w, h);
    item.m_penWidth = penWidth;
    return item;
}

Item Item::checkBox(qreal x, qreal y, qreal size, Condition checked)
{
    // A check box is a square box with the default pen, plus a condition that decides for each
    // record whether the check mark prints.
    Item item = box(x, y, size, size);
    item.m_checked = std::move(checked);
    return item;
}

Item& Item::at(qreal x, qreal y, qreal w, qreal h)
{
    m_rect = QRectF(x, y, w, h);
    return *this;
}

Item& Item::font(const QFont& font)
{
    m_font = font;
    return *this;
}

Item& Item::size(qreal pointSize)
{
    m_font.setPointSizeF(pointSize);
    return *this;
}

Item& Item::bold(bool on)
{
    m_font.setBold(on);
    return *this;
}

Item& Item::italic(bool on)
{
    m_font.setItalic(on);
    return *this;
}

Item& Item::align(Qt::Alignment horizontal)
{
    // Vertical flags are dropped here; Layout adds AlignTop for wrapped text and AlignVCenter
    // otherwise.
    m_alignment = horizontal & Qt::AlignHorizontal_Mask;
    return *this;
}

Item& Item::color(const QColor& color)
{
    m_color = color;
    return *this;
}

Item& Item::fill(const QColor& color)
{
    m_background = color;
    return *this;
}

Item& Item::framed(qreal penWidth)
{
    m_penWidth = penWidth;
    return *this;
}

Item& Item::wrap(bool grow)
{
    // wrap(false) still turns wrapping on; grow only decides whether the band's height may follow
    // the text.
    m_wrap = true;
    m_grow = grow;
    return *this;
}

Item& Item::absolute(bool on)
{
    m_absolute = on;
    return *this;
}

Item& Item::when(Condition condition)
{
    m_condition = std::move(condition);
    return *this;
}

} // namespace dv::report
