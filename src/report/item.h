#pragma once

#include "report/context.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

namespace dv::report {

using TextFunction = std::function<QString(const Context&)>;
using Condition = std::function<bool(const Context&)>;

// One thing printed in a band: a text, a line or a box. Positions are in points
// from the top-left corner of the band (of its column cell in a detail band
// that flows in columns), or, for an absolute item, from the top-left corner of
// the area inside the page margins.
//
// Items are declared in one expression, for example
//   Item::field("IvCount").at(0, 0, 50, 12).right()
//   Item::format("Page {page} of {pages}").at(400, 0, 140, 12).right()
//   Item::line(0, 14, 540, 14)
class Item
{
public:
    enum class Kind { Text, Line, Box };

    // A fixed text.
    static Item text(const QString& text);
    // The value of a field of the current record (Context::displayText()).
    static Item field(const QString& name);
    // A stored date or time stamp field in the locale's short format (Context::dateText()).
    static Item date(const QString& name);
    // A text with placeholders: {page}, {pages}, {date}, {time} (of printing),
    // {rows} (records of the report), {=Name} (aggregate Name) and {Field}
    // (field of the current record).
    static Item format(const QString& pattern);
    // A text computed from the record, page and aggregates.
    static Item calc(TextFunction function);
    // A rule from (x1, y1) to (x2, y2).
    static Item line(qreal x1, qreal y1, qreal x2, qreal y2, qreal width = 0.75);
    // An outlined box (a check box, a frame) or, with fill(), a filled one.
    static Item box(qreal x, qreal y, qreal w, qreal h, qreal penWidth = 0.75);
    // A square box of `size` points with a check mark in it for records where `checked` holds.
    static Item checkBox(qreal x, qreal y, qreal size, Condition checked);

    Item& at(qreal x, qreal y, qreal w, qreal h);
    Item& font(const QFont& font);
    Item& size(qreal pointSize);
    Item& bold(bool on = true);
    Item& italic(bool on = true);
    Item& left() { return align(Qt::AlignLeft); }
    Item& center() { return align(Qt::AlignHCenter); }
    Item& right() { return align(Qt::AlignRight); }
    Item& align(Qt::Alignment horizontal);
    Item& color(const QColor& color);
    // Fills the item's rectangle (a text's background, a box's inside).
    Item& fill(const QColor& color);
    // Draws a frame round a text.
    Item& framed(qreal penWidth = 0.75);
    // Breaks a text into lines at word boundaries; with grow, the band grows
    // downwards when the text needs more height than the item has.
    Item& wrap(bool grow = false);
    // Places the item on the page, not in the band.
    Item& absolute(bool on = true);
    Item& when(Condition condition);

    Kind kind() const { return m_kind; }
    QRectF rect() const { return m_rect; }
    QFont textFont() const { return m_font; }
    Qt::Alignment alignment() const { return m_alignment; }
    QColor textColor() const { return m_color; }
    QColor background() const { return m_background; }
    qreal penWidth() const { return m_penWidth; }
    bool wraps() const { return m_wrap; }
    bool grows() const { return m_grow; }
    bool isAbsolute() const { return m_absolute; }
    bool printsFor(const Context& context) const { return !m_condition || m_condition(context); }
    QString textFor(const Context& context) const { return m_text ? m_text(context) : QString(); }
    bool checkedFor(const Context& context) const { return m_checked && m_checked(context); }

private:
    explicit Item(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    QRectF m_rect;
    TextFunction m_text;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QColor m_color = Qt::black;
    QColor m_background;
    qreal m_penWidth = 0;
    bool m_wrap = false;
    bool m_grow = false;
    bool m_absolute = false;
    Condition m_condition;
    Condition m_checked;
};

} // namespace dv::report
