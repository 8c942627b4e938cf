/*
 * Builds page elements in painting order and reads a page's text back in reading order; texts()
 * and lines() sort a list of pointers and leave the elements themselves untouched.
 */
#include "report/page_model.h"

#include <algorithm>

namespace dv::report {

namespace {
// Skips empty texts and non-text elements; the stable sort keeps painting order among texts with
// the same top-left corner.
QList<const Element*> textsInReadingOrder(const QList<Element>& elements)
{
    QList<const Element*> texts;
    for (const Element& e : elements)
        if (e.kind == Element::Kind::Text && !e.text.isEmpty())
            texts.append(&e);
    std::stable_sort(texts.begin(), texts.end(), [](const Element* a, const Element* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    return texts;
}
} // namespace

void Page::addText(const QRectF& rect, const QString& text, const QFont& font, Qt::Alignment alignment)
{
    Element e;
    e.rect = rect;
    e.text = text;
    e.font = font;
    e.alignment = alignment;
    elements.append(e);
}

void Page::addLine(const QPointF& from, const QPointF& to, qreal width)
{
    Element e;
    e.kind = Element::Kind::Line;
    // The endpoints become the rectangle's corners, so a line going up or left gets a negative
    // height or width; painting reads topLeft() and bottomRight() back unchanged.
    e.rect = QRectF(from, to);
    e.penWidth = width;
    elements.append(e);
}

void Page::addBox(const QRectF& rect, qreal penWidth, const QColor& fill)
{
    Element e;
    e.kind = Element::Kind::Box;
    e.rect = rect;
    e.penWidth = penWidth;
    e.fill = fill;
    elements.append(e);
}

QStringList Page::texts() const
{
    QStringList out;
    for (const Element* e : textsInReadingOrder(elements))
        out.append(e->text);
    return out;
}

const Element* Page::findText(const QString& text) const
{
    for (const Element& e : elements)
        if (e.kind == Element::Kind::Text && e.text == text)
            return &e;
    return nullptr;
}

QStringList Page::lines() const
{
    QStringList out;
    qreal lineTop = -1000;
    for (const Element* e : textsInReadingOrder(elements)) {
        // Tops are compared exactly: texts with tops 10, 10 and 24 give two lines, and a text
        // offset by a fraction of a point starts a line of its own.
        if (out.isEmpty() || e->rect.top() != lineTop) {
            out.append(e->text);
            lineTop = e->rect.top();
        } else {
            out.last() += QLatin1Char(' ') + e->text;
        }
    }
    return out;
}

} // namespace dv::report
