/*
 * Provides column builders and the shared layout for serial-run reports. Each RunColumn carries a
 * function from the report context to text, and serialRunReport turns the list into column
 * headings and one detail band, grouping the rows on IvDealerID.
 */
#include "dealers/serial_run_report.h"

#include "core/vocabularies.h"
#include "database/field_names.h"
#include "dealers/serial_runs.h"
#include "report/report_fonts.h"

namespace dv {

using namespace report;

RunColumn fieldColumn(const QString& heading, qreal x, qreal width, const QString& field)
{
    return {heading, x, width, [field](const Context& c) { return c.text(field); }};
}

RunColumn dateColumn(const QString& heading, qreal x, qreal width, const QString& field)
{
    return {heading, x, width, [field](const Context& c) { return c.dateText(field); }};
}

RunColumn countColumn(qreal x, qreal width)
{
    // The count is flagged as a number, so its heading and its value align right.
    return {QStringLiteral("QTY"), x, width, [](const Context& c) { return c.text(run_field::Count); }, true};
}

RunColumn serialsColumn(qreal x, qreal width)
{
    return fieldColumn(QStringLiteral("SERIES"), x, width, run_field::Serials);
}

RunColumn statusColumn(qreal x, qreal width)
{
    // Prints the stored IvStat code through statusText rather than as it is stored.
    return {QStringLiteral("STATUS"), x, width,
            [](const Context& c) { return statusText(c.text(field::IvStat)); }};
}

Report serialRunReport(const QString& title, const QStringList& headerLines, const QList<RunColumn>& columns,
                       std::shared_ptr<const RowSource> runs, Orientation orientation)
{
    Report r;
    r.name = title;
    r.page.orientation = orientation;
    r.rows = std::move(runs);
    r.printWhenEmpty = true;
    const qreal w = r.width();
    // The header grows 14 points per header line: with two lines it is 24 + 28 = 52 high, the
    // title taking 0 to 20 and the lines starting at 22 and 36.
    r.pageHeader.setHeight(24 + 14 * headerLines.size())
        .add(Item::text(title).at(0, 0, w, 20).font(sansFont(13, true)).center())
        .add(Item::format(QStringLiteral("PAGE: {page}")).at(w - 100, 0, 100, 14).font(sansFont(9)).right());
    for (int i = 0; i < headerLines.size(); ++i)
        r.pageHeader.add(Item::text(headerLines.at(i)).at(0, 22 + 14 * i, w, 13).font(sansFont(9)).center());
    r.columnHeader.setHeight(18).fill(QColor(0xe0, 0xe0, 0xe0));
    Band& line = r.addDetail(15);
    for (const RunColumn& c : columns) {
        Item heading = Item::text(c.heading);
        Item value = Item::calc(c.text);
        // right() is applied to the local copies before at() and font(), so number columns align
        // right in both the heading and the detail line.
        if (c.number) {
            heading.right();
            value.right();
        }
        r.columnHeader.add(heading.at(c.x, 3, c.width, 13).font(sansFont(9, true)));
        line.add(value.at(c.x, 1, c.width, 13).font(sansFont(9)));
    }
    // The group on IvDealerID adds a 12-point footer with no items, which prints as the empty line
    // after each dealer's last run.
    r.addGroup(field::IvDealerID).addFooter(12);
    r.pageFooter.setHeight(16)
        .add(Item::line(0, 1, w, 1))
        .add(Item::format(QStringLiteral("PRINTED: {date} {time}")).at(0, 3, 250, 12).font(sansFont(8)));
    return r;
}

} // namespace dv
