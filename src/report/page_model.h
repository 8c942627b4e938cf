#pragma once

#include "report/page_setup.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace dv::report {

// One positioned thing on a laid-out page, in points from the paper's top-left corner.
struct Element
{
    enum class Kind { Text, Line, Box };

    Kind kind = Kind::Text;
    // A text's or box's rectangle; a line runs from topLeft() to bottomRight().
    QRectF rect;
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wrap = false;
    // The text's colour, or the pen of a line, box or text frame.
    QColor color = Qt::black;
    // Filled behind a text or inside a box when valid.
    QColor fill;
    // Line width; for a text, the width of its frame (0: none).
    qreal penWidth = 0;
    // A box with a check mark in it.
    bool checked = false;
};

// A laid-out page: its elements in painting order.
struct Page
{
    QList<Element> elements;

    void addText(const QRectF& rect, const QString& text, const QFont& font,
                 Qt::Alignment alignment = Qt::AlignLeft);
    void addLine(const QPointF& from, const QPointF& to, qreal width = 0.75);
    void addBox(const QRectF& rect, qreal penWidth = 0.75, const QColor& fill = QColor());

    // The page's texts, top to bottom and left to right.
    QStringList texts() const;
    // The first text element that reads exactly `text`; null when none does.
    const Element* findText(const QString& text) const;
    // The texts as lines: elements with the same top share a line, joined by
    // single blanks in left-to-right order.
    QStringList lines() const;
};

// The result of laying out a report, or a document built page by page (a
// title print): what the painter draws on the printer, the PDF and the preview.
struct Document
{
    QString name;
    PageSetup setup;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    QSizeF paperSize() const { return setup.paperSize(); }
};

} // namespace dv::report
