#pragma once

#include "report/item.h"

#include <QColor>
#include <QList>

namespace dv::report {

// A horizontal strip of the page that prints as a whole: it is never split
// across pages. Its items are positioned from its top-left corner; the band is
// as wide as the area inside the margins (or one column cell in a detail band
// that flows in columns).
struct Band
{
    qreal height = 0;
    QList<Item> items;
    // Filled across the whole band before its items (black or grey heading bands).
    QColor background;
    // The band prints only for records where this holds.
    Condition printWhen;
    // The next band starts on a new page (one label or form per page).
    bool pageBreakAfter = false;

    Band& setHeight(qreal points)
    {
        height = points;
        return *this;
    }
    Band& add(const Item& item)
    {
        items.append(item);
        return *this;
    }
    Band& fill(const QColor& color)
    {
        background = color;
        return *this;
    }
    Band& when(Condition condition)
    {
        printWhen = std::move(condition);
        return *this;
    }
    Band& breakAfter(bool on = true)
    {
        pageBreakAfter = on;
        return *this;
    }
    bool isEmpty() const { return height <= 0 && items.isEmpty(); }
};

} // namespace dv::report
