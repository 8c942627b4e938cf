/*
 * Builds table columns and turns them into band items: field() and calc() make Column values,
 * placeColumns() fixes each column's x and width from the fonts, and addHeadings() and addValues()
 * add one text item per column at that place. placeColumns() has to run before the two add
 * functions, because they read x and width, which stay 0 until then.
 */
#include "report/columns.h"

#include "report/report_layout.h"

namespace dv::report {

Column Column::field(const QString& heading, const QString& name, int characters, Qt::Alignment alignment)
{
    // A field column is a calc column whose function prints the named field of the current record
    // as displayed.
    return calc(
        heading, [name](const Context& c) { return c.text(name); }, characters, alignment);
}

Column Column::calc(const QString& heading, TextFunction text, int characters, Qt::Alignment alignment)
{
    Column column;
    column.heading = heading;
    column.characters = characters;
    column.text = std::move(text);
    column.alignment = alignment;
    return column;
}

qreal placeColumns(QList<Column>& columns, const QFont& font, const QFont& headingFont, qreal left, qreal gap)
{
    // Widths are counted in capital X's of the value font: if X measures 7 points, a 10-character
    // column is at least 70 points wide, or wider when its heading needs more.
    const qreal capital = textWidth(QStringLiteral("X"), font);
    qreal x = left;
    for (Column& column : columns) {
        column.x = x;
        column.width = qMax(column.characters * capital, textWidth(column.heading, headingFont));
        x += column.width + gap;
    }
    // The trailing gap after the last column is taken off; with no columns the result is `left`
    // itself.
    return columns.isEmpty() ? left : x - gap;
}

namespace {
void addItems(Band& band, const QList<Column>& columns, const QFont& font, qreal top, qreal height,
              const std::function<TextFunction(const Column&)>& textOf)
{
    for (const Column& column : columns)
        band.add(Item::calc(textOf(column))
                     .at(column.x, top, column.width, height)
                     .font(font)
                     .align(column.alignment));
}
} // namespace

void addHeadings(Band& band, const QList<Column>& columns, const QFont& font, qreal top, qreal height)
{
    addItems(band, columns, font, top, height, [](const Column& column) -> TextFunction {
        // The heading is captured by value, so the item prints the same fixed text for every
        // record.
        return [heading = column.heading](const Context&) { return heading; };
    });
}

void addValues(Band& band, const QList<Column>& columns, const QFont& font, qreal top, qreal height)
{
    addItems(band, columns, font, top, height, [](const Column& column) { return column.text; });
}

} // namespace dv::report
