/*
 * Declares a sample report in code for the report tests and builds rows to feed it.
 * seriesSummaryReport sets up a title, column headings, a group on IvDescription with its own
 * header and footer, one detail line per row, a grand total and a page footer. The Stock and Total
 * sums declared first are the ones the footers print through {=Stock} and {=Total}. seriesRows
 * makes matching maps, already grouped by description.
 */
#include "report/sample_report.h"

#include "report/report_fonts.h"

namespace dv::test {

using namespace dv::report;

Report seriesSummaryReport(QList<QVariantMap> rows)
{
    Report r;
    r.name = QStringLiteral("Vault Inventory Summary");
    // Copies of the report share this one row list through the shared pointer.
    r.rows = std::make_shared<RowList>(std::move(rows));
    r.addAggregate(Aggregate::sum(QStringLiteral("Stock"), QStringLiteral("IvAvailable")));
    r.addAggregate(Aggregate::sum(QStringLiteral("Total"), QStringLiteral("IvCount")));
    const qreal w = r.width();

    r.title.setHeight(36).add(Item::text(r.name).at(0, 0, w, 28).size(16).bold().center());
    r.columnHeader.setHeight(18).fill(Qt::black);
    const auto heading = [&](const char* text, qreal x, qreal width, Qt::Alignment align) {
        r.columnHeader.add(Item::text(text).at(x, 2, width, 14).bold().color(Qt::white).align(align));
    };
    // Heading positions and widths match the detail columns below, so each heading sits over its
    // column: Used at 300, Stock at 380, Total at 460.
    heading("Received", 4, 80, Qt::AlignLeft);
    heading("Serial Numbers", 90, 200, Qt::AlignLeft);
    heading("Used", 300, 60, Qt::AlignRight);
    heading("Stock", 380, 60, Qt::AlignRight);
    heading("Total", 460, 60, Qt::AlignRight);

    Group& series = r.addGroup(QStringLiteral("IvDescription"));
    // Each description starts on a new page and repeats the column headings there.
    series.newPage = true;
    series.repeatHeaders = true;
    series.addHeader(22).add(Item::field("IvDescription").at(0, 4, w, 16).size(12).bold());
    series.addFooter(24)
        .add(Item::line(300, 2, w, 2))
        .add(Item::format("Totals for {IvDescription}").at(90, 6, 200, 14).italic())
        .add(Item::format("{=Stock}").at(380, 6, 60, 14).right())
        .add(Item::format("{=Total}").at(460, 6, 60, 14).right());

    r.addDetail(16)
        .add(Item::field("IvRcvdDate").at(4, 0, 80, 14))
        .add(Item::format("{IvSerialBeg} - {IvSerialEnd}").at(90, 0, 200, 14))
        .add(Item::calc([](const Context& c) {
                 // Used is what has left the series: IvCount 100 with IvAvailable 97 prints 3.
                 return QString::number(c.value("IvCount").toInt() - c.value("IvAvailable").toInt());
             })
                 .at(300, 0, 60, 14)
                 .right())
        .add(Item::field("IvAvailable").at(380, 0, 60, 14).right())
        .add(Item::field("IvCount").at(460, 0, 60, 14).right());

    // The summary prints the Stock and Total sums over every row, in the same columns as the group
    // totals.
    r.summary.setHeight(30)
        .add(Item::line(0, 4, w, 4, 1.5))
        .add(Item::text("Grand total").at(90, 10, 200, 14).bold())
        .add(Item::format("{=Stock}").at(380, 10, 60, 14).right().bold())
        .add(Item::format("{=Total}").at(460, 10, 60, 14).right().bold());

    // The page number is right-aligned in the last 150 units of the width.
    r.pageFooter.setHeight(16)
        .add(Item::format("Printed {date} {time}").at(0, 2, 250, 12).size(8))
        .add(Item::format("Page {page} of {pages}").at(w - 150, 2, 150, 12).size(8).right());
    return r;
}

QList<QVariantMap> seriesRows(const QStringList& descriptions, int perDescription)
{
    QList<QVariantMap> rows;
    // serial runs on across descriptions, stepping 100 per row: two descriptions of two rows each
    // give K1000-K1099, K1100-K1199, then K1200-K1299 and K1300-K1399.
    int serial = 1000;
    for (const QString& description : descriptions) {
        for (int i = 0; i < perDescription; ++i, serial += 100) {
            // Within a description, row i is received i days after the first row and has i of its
            // 100 items used.
            rows.append({{"IvDescription", description},
                         {"IvRcvdDate", QDate(2026, 1, 1).addDays(i)},
                         {"IvSerialBeg", QStringLiteral("K%1").arg(serial)},
                         {"IvSerialEnd", QStringLiteral("K%1").arg(serial + 99)},
                         {"IvCount", 100},
                         {"IvAvailable", 100 - i}});
        }
    }
    return rows;
}

} // namespace dv::test
