#pragma once

#include "report/context.h"
#include "report/page_model.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <deque>
#include <optional>

namespace dv::report {

struct Band;
struct Report;
class Item;

// The figures known only when a report is laid out to its end: its pages and records.
struct Totals
{
    int pages = 0;
    int rows = 0;
};

// Lays a report out a record at a time, walking its rows once, forward (see
// Report for the order of the bands). Finished pages are held until taken; a
// page with an item that prints the page or record total ({pages}, {rows}) is
// held until the end, when those are known, unless the totals are given at the
// start (from an earlier pass over the same rows).
class Layout
{
public:
    Layout(const Report& report, const QDateTime& printedAt, std::optional<Totals> known = std::nullopt);

    // Lays out the next record: the first call starts the first page, the call
    // after the last record ends the report. False once the report has ended.
    bool step();
    bool finished() const { return m_finished; }
    // Whether the first page held is finished and may be taken.
    bool hasReadyPage() const;
    // Whether the first page held is finished but waits for the totals.
    bool waitsForTotals() const;
    // The first page held; only when hasReadyPage().
    Page takePage();
    // Drops the finished pages held so far, their totals unresolved (a pass that counts).
    void dropFinishedPages();
    // The pages begun so far and the records read; the totals once finished().
    Totals totals() const { return {m_pageNumber, m_rowCount}; }

private:
    struct Deferred
    {
        int page; // 1-based
        qsizetype element;
        const Item* item;
        Context context;
    };

    int groupCount() const;
    Context contextFor(int row, int scope) const;
    bool prints(const Band& band, const Context& context) const;
    qreal heightOf(const Band& band, const Context& context) const;
    qreal bottomLimit() const;
    Page& currentPage() { return m_pages.back(); }
    int finishedPagesHeld() const;
    int firstHeldPage() const; // 1-based

    void start();
    void layOutRow(int row);
    void end();
    void startPage(int row);
    void finishPage();
    void breakPage(int row);
    void closeColumnRow();
    void ensureRoom(qreal height, int row);
    void place(const Band& band, const Context& context, QPointF origin, qreal width);
    void placeItem(const Item& item, const Context& context, QPointF origin);
    qreal placeFlowing(const Band& band, int row, int scope, bool body = true);

    // The outermost group level whose key differs between the records; groupCount() when none does.
    int changedLevel(int previous, int row) const;
    int compareKeys(int previous, int row) const;
    void printHeaders(int fromLevel, int row);
    qreal headingHeight(int fromLevel, int row) const;
    qreal bandsHeight(const QList<Band>& bands, const Context& context) const;
    void printFooters(int downToLevel, int row);
    void printDetail(int row);
    qreal closingFootersHeight(int row) const;
    void addToFigures(int row);
    void resolveDeferred();

    const Report& m_report;
    const QRectF m_content;
    const QDateTime m_printedAt;
    const std::optional<Totals> m_known;
    std::deque<Page> m_pages;     // held: pages m_pageNumber - size() + 1 .. m_pageNumber
    QList<QVariantMap> m_figures; // per scope: 0 the report, k+1 group k
    QList<Deferred> m_deferred;
    struct KeyChange
    {
        int previous = -1;
        int row = -1;
        int level = 0;
    };
    mutable KeyChange m_lastChange;
    bool m_started = false;
    bool m_finished = false;
    bool m_noRows = false;
    int m_pageNumber = 0;
    int m_nextRow = 0;
    int m_rowCount = 0;
    int m_lastRow = -1;
    int m_openGroups = 0;
    qreal m_y = 0;
    bool m_pageHasBody = false;
    bool m_breakPending = false;
    int m_column = 0;
    qreal m_columnRowTop = 0;
    qreal m_columnRowHeight = 0;
};

} // namespace dv::report
