/*
 * Builds the shared list-report layout from column descriptions: a title band, a heading band
 * ending in a rule, one 15-point detail band, and a page footer.
 */
#include "inventory/column_report.h"

#include "report/report_fonts.h"

namespace dv {

using namespace report;

Report columnReport(const QString& title, const QList<ReportColumn>& columns,
                    std::shared_ptr<const RowSource> rows, const QString& printedPattern)
{
    Report r;
    r.name = title;
    r.rows = std::move(rows);
    r.printWhenEmpty = true;
    // w is the report's usable width; the rules, the centred title and the right-hand page label
    // are all laid out against it.
    const qreal w = r.width();
    r.title.setHeight(34).add(Item::text(title).at(0, 0, w, 24).font(sansFont(14, true)).center());
    r.columnHeader.setHeight(20).add(Item::line(0, 17, w, 17));
    Band& detail = r.addDetail(15);
    for (const ReportColumn& c : columns) {
        Item heading = Item::text(c.heading);
        // Date columns print through Item::date; Text and Number columns print the raw field.
        Item value = c.kind == ReportColumn::Kind::Date ? Item::date(c.field) : Item::field(c.field);
        if (c.kind == ReportColumn::Kind::Number) {
            heading.right();
            value.right();
        }
        // Heading and value share the column's x and width, so each value sits under its heading;
        // Number columns are right-aligned in both.
        r.columnHeader.add(heading.at(c.x, 2, c.width, 14).font(sansFont(10, true)));
        detail.add(value.at(c.x, 1, c.width, 13).font(sansFont(9)));
    }
    r.pageFooter.setHeight(16)
        .add(Item::line(0, 1, w, 1))
        .add(Item::format(printedPattern).at(0, 3, 250, 12).font(sansFont(8)))
        .add(Item::format(QStringLiteral("Page {page}")).at(w - 150, 3, 150, 12).font(sansFont(8)).right());
    return r;
}

} // namespace dv
