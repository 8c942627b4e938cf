/*
 * Builds the Title Form Control Sheet for one title file date. controlSheetRows reads that date's
 * TitleDtl rows, ordered by status and then serial, and titleControlSheet turns them into a Report
 * grouped by IvStat. Rows with status Printed only feed the counts; each other status gets a group
 * heading and its serials in four detail columns. The summary's {=Beginning}, {=Ending},
 * {=ValidTitles} and {=Voids} fields read the aggregates that titleControlSheet registers under
 * those names, so the names and format strings must match.
 */
#include "inventory/title_control_sheet.h"

#include "database/data_module.h"
#include "database/schema.h"
#include "inventory/title_inventory.h"
#include "inventory/vault_sql.h"
#include "report/report_fonts.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

namespace dv {

using namespace report;

namespace {

// Width of every caption column. Figures start right after it: header figures at x 190, summary
// figures at 250 + 190 = 440.
constexpr qreal kLabelWidth = 190;

// Printed forms are counted as valid titles but never listed. Every other status, an empty one
// included, is listed and counted as a void.
bool isPrinted(const Context& c)
{
    return c.text(field::IvStat) == title_status::Printed;
}

// The two void kinds and the empty status get fixed captions. Any other status is shown after
// "Title Status = ".
QString groupHeading(const QString& status)
{
    if (status == title_status::ValidatedVoid)
        return QStringLiteral("VALIDATED VOIDS:");
    if (status == title_status::NonValidatedVoid)
        return QStringLiteral("NON-VALIDATED VOIDS:");
    if (status.isEmpty())
        return QStringLiteral("Title Status Empty");
    return QStringLiteral("Title Status = ") + status;
}

// A caption and its figure on one line of a header or summary band.
void addFigure(Band& band, qreal y, const QString& caption, const Item& figure)
{
    band.add(Item::text(caption).at(0, y, kLabelWidth, 14).font(sansFont(10, true)));
    band.add(Item(figure).at(kLabelWidth, y, 200, 14).font(sansFont(10)));
}

// The header band is 118 points high. The three figures sit 16 points apart (y 44, 60, 76), the
// operator's signature line runs from x 72 to 300 at y 108, and a full-width rule at y 116 closes
// the band.
void addPageHeader(Report& r, const QDate& fileDate)
{
    const qreal w = r.width();
    Band& h = r.pageHeader.setHeight(118);
    h.add(Item::text(QStringLiteral("TITLE FORM CONTROL SHEET"))
              .at(0, 0, w, 20)
              .font(sansFont(14, true))
              .center());
    h.add(
        Item::text(QStringLiteral("ZEB TAGDESK AGENCY")).at(0, 20, w, 16).font(sansFont(11, true)).center());
    addFigure(h, 44, QStringLiteral("TITLE DATE:"),
              Item::text(QLocale().toString(fileDate, QLocale::ShortFormat)));
    addFigure(h, 60, QStringLiteral("PRINT DATE:"), Item::format(QStringLiteral("{date} {time}")));
    addFigure(h, 76, QStringLiteral("TOTAL TITLES:"), Item::format(QStringLiteral("{rows}")));
    h.add(Item::text(QStringLiteral("Operator:")).at(0, 96, 70, 14).font(sansFont(10, true)));
    h.add(Item::line(72, 108, 300, 108));
    h.add(Item::line(0, 116, w, 116));
}

void addSummary(Report& r)
{
    Band& s = r.summary.setHeight(170);
    const QStringList signers{QStringLiteral("Supervisor"), QStringLiteral("Balancing"),
                              QStringLiteral("Decollator")};
    for (int i = 0; i < signers.size(); ++i) {
        const qreal y = 30 + i * 26;
        s.add(Item::line(0, y, 220, y));
        s.add(Item::text(signers[i]).at(0, y + 1, 220, 12).font(sansFont(8)));
    }
    const QList<std::pair<QString, QString>> figures{
        {QStringLiteral("BEGINNING CONTROL NUMBER:"), QStringLiteral("{=Beginning}")},
        {QStringLiteral("ENDING CONTROL NUMBER:"), QStringLiteral("{=Ending}")},
        {QStringLiteral("VALID TITLES PRINTED:"), QStringLiteral("{=ValidTitles}")},
        {QStringLiteral("TOTAL VOIDS:"), QStringLiteral("{=Voids}")},
        {QStringLiteral("GRAND TOTAL:"), QStringLiteral("{rows}")}};
    for (int i = 0; i < figures.size(); ++i) {
        const qreal y = 14 + i * 18;
        s.add(Item::text(figures[i].first).at(250, y, kLabelWidth, 14).font(sansFont(10, true)));
        s.add(Item::format(figures[i].second).at(250 + kLabelWidth, y, 100, 14).font(sansFont(10)));
    }
}

} // namespace

// The date is bound as ISO text (yyyy-MM-dd). A NULL column is stored as an empty QVariant, so
// every row map has every schema field.
QList<QVariantMap> controlSheetRows(const DbConnection& db, const QDate& fileDate)
{
    // Fields named, not "*": the rows carry the schema's spelling of each name on every engine.
    const QStringList fields = tableDefinition(QStringLiteral("TitleDtl")).fieldNames();
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE IvTitleFileDate = ? ORDER BY IvStat, IvSerial")
                    .arg(fields.join(QStringLiteral(", ")), vaultTable("TitleDtl")),
                {fileDate.toString(Qt::ISODate)});
    QList<QVariantMap> rows;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < fields.size(); ++i)
            row.insert(fields[i], q.isNull(i) ? QVariant() : q.value(i));
        rows.append(row);
    }
    return rows;
}

Report titleControlSheet(const QDate& fileDate, QList<QVariantMap> rows)
{
    Report r;
    r.name = QStringLiteral("TITLE FORM CONTROL SHEET");
    r.page.paper = Paper::Letter;
    r.page.margins = Margins::inches(0.5);
    r.rows = std::make_shared<RowList>(std::move(rows));
    addPageHeader(r, fileDate);

    // Applied to both the group header and the detail, so a Printed group prints nothing at all.
    const auto listed = [](const Context& c) { return !isPrinted(c); };
    Group& byStatus = r.addGroup(field::IvStat);
    byStatus.addHeader(22).when(listed).add(
        Item::calc([](const Context& c) { return groupHeading(c.text(field::IvStat)); })
            .at(0, 6, r.width(), 14)
            .font(sansFont(10, true)));
    r.detailColumns = 4;
    r.addDetail(14).when(listed).add(Item::field(field::IvSerial).at(12, 0, 110, 13).font(monoFont(10)));

    // The rows arrive ordered by IvStat first, so the first row's serial belongs to the first
    // status group and need not be the smallest serial; Ending takes the maximum over all rows.
    r.addAggregate(Aggregate::first(QStringLiteral("Beginning"), field::IvSerial));
    r.addAggregate(Aggregate::max(QStringLiteral("Ending"), field::IvSerial));
    // Printed rows count as ValidTitles and all others as Voids, so the two add up to the row
    // count.
    r.addAggregate(Aggregate::count(QStringLiteral("ValidTitles")).when(isPrinted));
    r.addAggregate(Aggregate::count(QStringLiteral("Voids")).when(listed));
    addSummary(r);
    return r;
}

} // namespace dv
