#pragma once

#include "report/band.h"
#include "report/item.h"

#include <QFont>
#include <QList>
#include <QString>

namespace dv::report {

// A column of a tabular report: its heading, how many characters its values
// hold (the field's width), its alignment and what it prints. placeColumns()
// gives it its place across the page.
struct Column
{
    QString heading;
    int characters = 10;
    TextFunction text;
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal x = 0;
    qreal width = 0;

    static Column field(const QString& heading, const QString& name, int characters,
                        Qt::Alignment alignment = Qt::AlignLeft);
    static Column calc(const QString& heading, TextFunction text, int characters,
                       Qt::Alignment alignment = Qt::AlignLeft);
};

// Places the columns left to right from `left`, `gap` points apart, each as wide
// as its characters of capitals in `font` or as its heading in `headingFont`,
// whichever is wider. Returns the right edge of the last one.
qreal placeColumns(QList<Column>& columns, const QFont& font, const QFont& headingFont, qreal left = 0,
                   qreal gap = 10);
// Adds the columns' headings to `band` at `top`, `height` points high.
void addHeadings(Band& band, const QList<Column>& columns, const QFont& font, qreal top, qreal height);
// Adds the columns' values to `band` at `top`, `height` points high.
void addValues(Band& band, const QList<Column>& columns, const QFont& font, qreal top, qreal height);

} // namespace dv::report
