#pragma once

#include <QRectF>
#include <QSizeF>

namespace dv::report {

// Every length of the report engine is in points (1/72 inch), measured from the
// top-left corner of the paper. inch() converts the inch figures that reports
// usually come in.
constexpr qreal pointsPerInch = 72.0;
constexpr qreal inch(qreal inches)
{
    return inches * pointsPerInch;
}

enum class Paper { Letter, Legal };
enum class Orientation { Portrait, Landscape };

// Margins in points; built from inches with Margins::inches().
struct Margins
{
    qreal left = inch(0.5);
    qreal top = inch(0.5);
    qreal right = inch(0.5);
    qreal bottom = inch(0.5);

    static Margins inches(qreal all) { return inches(all, all, all, all); }
    static Margins inches(qreal left, qreal top, qreal right, qreal bottom)
    {
        return {inch(left), inch(top), inch(right), inch(bottom)};
    }
};

// Paper, orientation and margins of a report.
struct PageSetup
{
    Paper paper = Paper::Letter;
    Orientation orientation = Orientation::Portrait;
    Margins margins;

    // The sheet as it lies, in points (Letter portrait is 612 x 792).
    QSizeF paperSize() const;
    // The area inside the margins, in paper coordinates.
    QRectF contentRect() const;
    qreal contentWidth() const { return contentRect().width(); }
};

} // namespace dv::report
