#pragma once

#include "report/aggregate.h"
#include "report/band.h"
#include "report/page_setup.h"
#include "report/row_source.h"

#include <QList>
#include <QString>

#include <memory>

namespace dv::report {

// Records that share a key: headers before the first record, footers after
// the last. Groups nest in the order they are declared (outermost first).
struct Group
{
    // The key: a field of the record or, when set, a function of it.
    QString keyField;
    ValueFunction key;
    // Each group starts on a new page (the first one on the report's first page).
    bool newPage = false;
    // Prints the headers again at the top of a page that continues the group.
    bool repeatHeaders = false;
    // Places the footers at the bottom of the group's last page, above the page footer.
    bool footerAtBottom = false;
    QList<Band> headers;
    QList<Band> footers;

    Band& addHeader(qreal height) { return headers.emplace_back().setHeight(height); }
    Band& addFooter(qreal height) { return footers.emplace_back().setHeight(height); }
    QVariant keyFor(const Context& context) const { return key ? key(context) : context.value(keyField); }
};

// A report declared as data: page set-up, bands, items, groups, aggregates and
// the records. The layout prints, top to bottom: the page header on every page,
// the title on the first page, the column header on every page, then per
// record the headers of the groups that start, the detail bands, the footers of
// the groups that end, at the end the summary, and the page footer at the
// bottom of every page. Page headers and column headers see the first record
// of their page, page footers the last. No band is split across pages; a
// group's headers are kept with its first record, its footers with its last.
//
//   Report r;
//   r.name = "Agency Inventory Levels";
//   r.rows = std::make_shared<RowList>(rows);          // or a SqlRowSource
//   r.title.setHeight(30).add(Item::text(r.name).at(0, 0, r.width(), 24).size(16).bold().center());
//   r.addDetail(14).add(Item::field("IvDescription").at(0, 0, 250, 14))
//                  .add(Item::field("IvCount").at(260, 0, 60, 14).right());
//   r.pageFooter.setHeight(14).add(Item::format("Printed {date} {time}").at(0, 0, 200, 12))
//                             .add(Item::format("Page {page}").at(r.width() - 100, 0, 100, 12).right());
//   previewReport(r, prompter, parent);                 // or printReport(), or
//   writePdf(layoutReport(r, Clock::currentDateTime()), path);
struct Report
{
    // The document's name (print job, PDF title, preview caption).
    QString name;
    PageSetup page;
    std::shared_ptr<const RowSource> rows;
    // Without records the report prints its page header, title, column header,
    // summary and page footer; otherwise it has no page at all.
    bool printWhenEmpty = true;

    Band pageHeader;
    Band title;
    Band columnHeader;
    QList<Group> groups;
    QList<Band> detail;
    Band summary;
    Band pageFooter;
    QList<Aggregate> aggregates;

    // Detail bands flow in this many columns across the page (label sheets),
    // filled left to right, then downwards.
    int detailColumns = 1;
    qreal columnGap = 0;

    Group& addGroup(const QString& keyField)
    {
        Group& group = groups.emplace_back();
        group.keyField = keyField;
        return group;
    }
    Band& addDetail(qreal height) { return detail.emplace_back().setHeight(height); }
    void addAggregate(const Aggregate& aggregate) { aggregates.append(aggregate); }
    qreal width() const { return page.contentWidth(); }
};

} // namespace dv::report
