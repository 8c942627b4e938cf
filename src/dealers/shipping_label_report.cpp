/*
 * Builds the shipping-label report, in which each row becomes one detail band tall enough for two
 * identical labels with a gap between them, followed by a page break. addLabel places seven text
 * lines computed from the row's fields down the left side and the agency ID right-aligned in the
 * top-right corner, and routeLine formats the last of those lines.
 */
#include "dealers/shipping_label_report.h"

#include "database/field_names.h"
#include "dealers/packing_list_report.h"
#include "report/report_fonts.h"

namespace dv {

using namespace report;

namespace {

constexpr qreal kLine = 24;
// Eight lines tall while addLabel prints seven, so one line of space is left under each label's
// route line.
constexpr qreal kLabelHeight = 8 * kLine;
constexpr qreal kIdWidth = 130;
constexpr qreal kGap = 3 * kLine;

// One label from `top` down.
void addLabel(Band& band, qreal top, qreal width)
{
    const QFont font = sansFont(16, true);
    const QList<TextFunction> lines{[](const Context& c) { return c.text(field::Name); },
                                    [](const Context& c) { return c.text(field::Address1); },
                                    [](const Context& c) { return c.text(field::Address2); },
                                    [](const Context& c) {
                                        return cityLine(c.text(field::City), c.text(field::State),
                                                        c.text(field::Zip));
                                    },
                                    [](const Context&) { return QString(); },
                                    [](const Context& c) {
                                        return QStringLiteral("SCHED ") + c.text(field::SchedCode) +
                                               QStringLiteral(" / ") + c.text(field::County);
                                    },
                                    [](const Context& c) { return routeLine(c.text(field::Route)); }};
    // Line i goes at top + i * kLine, so the route line (i = 6) sits at top + 144; each line is
    // narrowed by kIdWidth so it stops short of the ID column.
    for (qsizetype i = 0; i < lines.size(); ++i)
        band.add(Item::calc(lines[i]).at(0, top + i * kLine, width - kIdWidth, kLine).font(font));
    band.add(Item::calc([](const Context& c) { return QStringLiteral(" ID# ") + c.text(field::AgencyId); })
                 .at(width - kIdWidth, top, kIdWidth, kLine)
                 .font(font)
                 .right());
}

} // namespace

QString routeLine(const QString& route)
{
    QStringList parts;
    for (const QChar c : route)
        parts.append(QStringLiteral("RT ") + c);
    return parts.join(QStringLiteral(" / "));
}

Report shippingLabelReport(const QList<QVariantMap>& rows)
{
    Report r;
    r.name = QStringLiteral("Shipping Labels");
    r.rows = std::make_shared<RowList>(rows);
    r.printWhenEmpty = true;
    // The band is 2 * 192 + 72 = 456 points tall, and the second label starts at 192 + 72 = 264.
    Band& page = r.addDetail(2 * kLabelHeight + kGap).breakAfter();
    addLabel(page, 0, r.width());
    addLabel(page, kLabelHeight + kGap, r.width());
    return r;
}

} // namespace dv
