/*
 * Turns a Report into pages a step at a time: step() calls start() once, layOutRow() for each
 * record, then end(). Bands become Elements on the newest held page, m_y tracks the next free
 * height, and ensureRoom() breaks the page before a body band that does not fit. Group changes are
 * found by comparing the keys of neighbouring records; the old group's footers print before the
 * new group's headers, and aggregates are kept per scope in m_figures. Text items that asked for
 * page or record totals go into m_deferred and are rewritten at the end, and their pages cannot be
 * taken until then.
 */
#include "report/layout.h"

#include "report/report.h"
#include "report/report_layout.h"

namespace dv::report {

Layout::Layout(const Report& report, const QDateTime& printedAt, std::optional<Totals> known)
    : m_report(report), m_content(report.page.contentRect()), m_printedAt(printedAt), m_known(known)
{
}

int Layout::groupCount() const
{
    return int(m_report.groups.size());
}

qreal Layout::bottomLimit() const
{
    // Body bands must end above this line, where finishPage() places the page footer.
    return m_content.bottom() - m_report.pageFooter.height;
}

Context Layout::contextFor(int row, int scope) const
{
    Context c;
    c.m_rows = m_report.rows.get();
    // With no records every context gets row -1, so field reads are invalid and rowNumber() is 0.
    c.m_row = m_noRows ? -1 : row;
    c.m_page = m_pageNumber;
    c.m_printedAt = m_printedAt;
    c.m_noRows = m_noRows;
    // The scope chooses the figure map (0 the report, k+1 group k); an index out of range, such as
    // -1, gives an empty map.
    c.m_aggregates = m_figures.value(scope);
    // Known totals make the context final, so pageCount() and rowCount() answer at once and no
    // item is deferred.
    if (m_known) {
        c.m_final = true;
        c.m_pageCount = m_known->pages;
        c.m_rowCount = m_known->rows;
    }
    return c;
}

bool Layout::prints(const Band& band, const Context& context) const
{
    return !band.isEmpty() && (!band.printWhen || band.printWhen(context));
}

qreal Layout::heightOf(const Band& band, const Context& context) const
{
    qreal height = band.height;
    for (const Item& item : band.items) {
        // Only growing items inside the band that print can stretch it: a band 12 high with such
        // an item at top 2 needing 30 points becomes 32 high.
        if (!item.grows() || item.isAbsolute() || !item.printsFor(context))
            continue;
        const qreal needed = wrappedTextHeight(item.textFor(context), item.textFont(), item.rect().width());
        height = qMax(height, item.rect().top() + needed);
    }
    return height;
}

void Layout::placeItem(const Item& item, const Context& context, QPointF origin)
{
    if (!item.printsFor(context))
        return;
    Page& page = currentPage();
    // Absolute items ignore the band's origin and are placed from the corner of the content area.
    const QRectF rect = item.rect().translated(item.isAbsolute() ? m_content.topLeft() : origin);
    Element e;
    e.rect = rect;
    e.color = item.textColor();
    e.fill = item.background();
    e.penWidth = item.penWidth();
    if (item.kind() == Item::Kind::Line) {
        e.kind = Element::Kind::Line;
    } else if (item.kind() == Item::Kind::Box) {
        e.kind = Element::Kind::Box;
        e.checked = item.checkedFor(context);
    } else {
        // The flag is reset before the text is computed, so it shows whether this item itself read
        // the totals; if so, the page, the element's index and the context are kept for
        // resolveDeferred().
        context.m_usedFinalFigures = false;
        e.text = item.textFor(context);
        e.font = item.textFont();
        e.wrap = item.wraps();
        e.alignment = item.alignment() | (item.wraps() ? Qt::AlignTop : Qt::AlignVCenter);
        if (item.grows())
            e.rect.setHeight(qMax(rect.height(), wrappedTextHeight(e.text, e.font, rect.width())));
        if (context.m_usedFinalFigures)
            m_deferred.append({m_pageNumber, page.elements.size(), &item, context});
    }
    page.elements.append(std::move(e));
}

void Layout::place(const Band& band, const Context& context, QPointF origin, qreal width)
{
    if (band.background.isValid())
        currentPage().addBox(QRectF(origin, QSizeF(width, heightOf(band, context))), 0, band.background);
    for (const Item& item : band.items)
        placeItem(item, context, origin);
}

void Layout::startPage(int row)
{
    m_pages.emplace_back();
    ++m_pageNumber;
    m_y = m_content.top();
    m_pageHasBody = false;
    m_breakPending = false;
    // Page bands are placed with body false, so they never break the page or count as body; the
    // title follows the page header only on page 1.
    placeFlowing(m_report.pageHeader, row, 0, false);
    if (m_pageNumber == 1)
        placeFlowing(m_report.title, row, 0, false);
    placeFlowing(m_report.columnHeader, row, 0, false);
    // Open groups that repeat their headers print them again on each new page, each in its own
    // group's scope.
    for (int level = 0; level < m_openGroups; ++level) {
        const Group& group = m_report.groups.at(level);
        if (group.repeatHeaders)
            for (const Band& band : group.headers)
                placeFlowing(band, row, level + 1, false);
    }
}

void Layout::finishPage()
{
    // An unfinished row of detail cells is closed first; the footer sees the last record laid out
    // and the report's figures.
    closeColumnRow();
    const Band& footer = m_report.pageFooter;
    const Context context = contextFor(m_lastRow, 0);
    if (prints(footer, context))
        place(footer, context, QPointF(m_content.left(), bottomLimit()), m_content.width());
}

void Layout::breakPage(int row)
{
    finishPage();
    startPage(row);
}

void Layout::closeColumnRow()
{
    if (m_column == 0)
        return;
    // Moves m_y below the tallest cell of the row; with no row open, m_y is left as it is.
    m_y = m_columnRowTop + m_columnRowHeight;
    m_column = 0;
    m_columnRowHeight = 0;
}

void Layout::ensureRoom(qreal height, int row)
{
    closeColumnRow();
    // A page without body is never broken, so a band taller than the page is placed there instead
    // of breaking again; a pending break forces the break even when the band would fit.
    if (m_pageHasBody && (m_breakPending || m_y + height > bottomLimit()))
        breakPage(row);
}

// Places a band across the page at the current position, after a page break
// when it does not fit; returns its height (0 when it does not print).
qreal Layout::placeFlowing(const Band& band, int row, int scope, bool body)
{
    const Context context = contextFor(row, scope);
    if (!prints(band, context))
        return 0;
    const qreal height = heightOf(band, context);
    if (body)
        ensureRoom(height, row);
    place(band, context, QPointF(m_content.left(), m_y), m_content.width());
    m_y += height;
    m_pageHasBody = m_pageHasBody || body;
    // pageBreakAfter only sets a flag; the break happens when the next body band asks for room.
    m_breakPending = m_breakPending || band.pageBreakAfter;
    return height;
}

int Layout::changedLevel(int previous, int row) const
{
    // Asked twice for each pair of records: once looking ahead for the footers, once on arrival.
    if (m_lastChange.previous == previous && m_lastChange.row == row)
        return m_lastChange.level;
    // Caches the last pair, so the look-ahead in closingFootersHeight() and the check in
    // layOutRow() compare the keys once.
    m_lastChange = {previous, row, compareKeys(previous, row)};
    return m_lastChange.level;
}

int Layout::compareKeys(int previous, int row) const
{
    for (int level = 0; level < groupCount(); ++level) {
        const Group& group = m_report.groups.at(level);
        // The outermost level is checked first, so when keys differ at levels 0 and 2 the result
        // is 0, and every group from 0 inward closes.
        if (group.keyFor(contextFor(previous, 0)) != group.keyFor(contextFor(row, 0)))
            return level;
    }
    return groupCount();
}

void Layout::printHeaders(int fromLevel, int row)
{
    // Lowering the open count first means a page break among these headers repeats only the groups
    // still open above them.
    m_openGroups = fromLevel;
    for (int level = fromLevel; level < groupCount(); ++level) {
        const Group& group = m_report.groups.at(level);
        for (const Aggregate& aggregate : m_report.aggregates)
            m_figures[level + 1].insert(aggregate.name(), aggregate.initial());
        // A header is kept with the headers below it and the record's first detail.
        m_breakPending = m_breakPending || group.newPage;
        ensureRoom(headingHeight(level, row), row);
        // Clearing the flag after ensureRoom() stops a group that asked for a new page from
        // breaking a page that is still empty.
        m_breakPending = false;
        for (const Band& band : group.headers)
            placeFlowing(band, row, level + 1);
        m_openGroups = level + 1;
    }
}

qreal Layout::headingHeight(int fromLevel, int row) const
{
    // Counts the detail at the innermost scope and each header in its own group's scope, skipping
    // bands that would not print.
    qreal height = bandsHeight(m_report.detail, contextFor(row, groupCount()));
    for (int level = fromLevel; level < groupCount(); ++level)
        height += bandsHeight(m_report.groups.at(level).headers, contextFor(row, level + 1));
    return height;
}

qreal Layout::bandsHeight(const QList<Band>& bands, const Context& context) const
{
    qreal height = 0;
    for (const Band& band : bands)
        height += prints(band, context) ? heightOf(band, context) : 0;
    return height;
}

void Layout::printFooters(int downToLevel, int row)
{
    // Footers close from the innermost group outward, down to downToLevel.
    for (int level = groupCount() - 1; level >= downToLevel; --level) {
        const Group& group = m_report.groups.at(level);
        const Context context = contextFor(row, level + 1);
        if (group.footerAtBottom) {
            const qreal height = bandsHeight(group.footers, context);
            ensureRoom(height, row);
            // Pushes the footers down so they end where the page footer starts; m_y only ever
            // moves down here.
            m_y = qMax(m_y, bottomLimit() - height);
        }
        for (const Band& band : group.footers)
            placeFlowing(band, row, level + 1);
        // Closed groups stop counting as open, so later page breaks do not repeat their headers.
        m_openGroups = level;
    }
}

void Layout::addToFigures(int row)
{
    if (m_report.aggregates.isEmpty())
        return;
    // One record for every scope, holding no copy of the figures it changes.
    const Context context = contextFor(row, -1);
    // Figures are added after printHeaders() has reset the new groups, so the record that opens a
    // group is counted in it.
    for (QVariantMap& figures : m_figures)
        for (const Aggregate& aggregate : m_report.aggregates)
            figures.insert(aggregate.name(), aggregate.add(figures.value(aggregate.name()), context));
}

qreal Layout::closingFootersHeight(int row) const
{
    if (groupCount() == 0)
        return 0;
    // Looks ahead to the next record to see which groups close after this one; after the last
    // record every group closes from level 0.
    const int first = m_report.rows->hasRow(row + 1) ? changedLevel(row, row + 1) : 0;
    qreal height = 0;
    for (int level = first; level < groupCount(); ++level)
        height += bandsHeight(m_report.groups.at(level).footers, contextFor(row, level + 1));
    return height;
}

void Layout::printDetail(int row)
{
    const int scope = groupCount();
    if (m_report.detailColumns <= 1) {
        // The last record of a group is kept with the group's footers.
        const qreal closing = closingFootersHeight(row);
        // The detail is held with the footers only when some footer follows it; otherwise each
        // detail band asks for room alone.
        if (closing > 0)
            ensureRoom(bandsHeight(m_report.detail, contextFor(row, scope)) + closing, row);
        for (const Band& band : m_report.detail)
            placeFlowing(band, row, scope);
        return;
    }
    const Context context = contextFor(row, scope);
    const qreal cellHeight = bandsHeight(m_report.detail, context);
    if (cellHeight <= 0)
        return;
    const int columns = m_report.detailColumns;
    // Cells share the content width less the gaps: 540 points, 3 columns and a gap of 10 give
    // cells of (540 - 20) / 3, about 173.3.
    const qreal cellWidth = (m_content.width() - m_report.columnGap * (columns - 1)) / columns;
    // Room is checked only when a row of cells starts; later cells reuse that row's top.
    if (m_column == 0) {
        ensureRoom(cellHeight, row);
        m_columnRowTop = m_y;
    }
    QPointF origin(m_content.left() + m_column * (cellWidth + m_report.columnGap), m_columnRowTop);
    for (const Band& band : m_report.detail) {
        if (!prints(band, context))
            continue;
        place(band, context, origin, cellWidth);
        // Detail bands stack inside the cell; the row's height follows the tallest cell placed so
        // far.
        origin.ry() += heightOf(band, context);
    }
    m_pageHasBody = true;
    m_columnRowHeight = qMax(m_columnRowHeight, cellHeight);
    if (++m_column == columns)
        closeColumnRow();
}

void Layout::resolveDeferred()
{
    const int firstHeld = firstHeldPage();
    for (Deferred& d : m_deferred) {
        d.context.m_final = true;
        d.context.m_rows = nullptr; // only the record values read the first time
        d.context.m_pageCount = m_pageNumber;
        d.context.m_rowCount = m_rowCount;
        // The index is relative to the front of m_pages; a page with deferred items is never
        // ready, so it is still held here.
        m_pages[d.page - firstHeld].elements[d.element].text = d.item->textFor(d.context);
    }
    m_deferred.clear();
}

void Layout::start()
{
    m_started = true;
    // A report with no row source or no first record has no rows; it prints only with
    // printWhenEmpty, as one page that ends at once.
    m_noRows = !m_report.rows || !m_report.rows->hasRow(0);
    if (m_noRows && !m_report.printWhenEmpty) {
        m_finished = true;
        return;
    }
    // One map for the report and one for each group; a group's map is filled when its headers
    // print.
    m_figures.fill(QVariantMap(), groupCount() + 1);
    for (const Aggregate& aggregate : m_report.aggregates)
        m_figures[0].insert(aggregate.name(), aggregate.initial());
    startPage(0);
    if (m_noRows)
        end();
}

void Layout::layOutRow(int row)
{
    // The first record opens every group; each later one closes and reopens from the first level
    // whose key changed, and closes nothing when none changed.
    const int level = row == 0 ? 0 : changedLevel(row - 1, row);
    if (row > 0)
        printFooters(level, row - 1);
    printHeaders(level, row);
    addToFigures(row);
    printDetail(row);
    m_lastRow = row;
    m_rowCount = row + 1;
}

void Layout::end()
{
    // With no records no group was opened, so only the summary and the page footer follow.
    if (!m_noRows)
        printFooters(0, m_lastRow);
    placeFlowing(m_report.summary, m_lastRow, 0);
    finishPage();
    // Runs after the last page is finished, when the page and record counts are final.
    resolveDeferred();
    m_finished = true;
}

bool Layout::step()
{
    if (m_finished)
        return false;
    if (!m_started)
        start();
    else if (m_report.rows->hasRow(m_nextRow))
        layOutRow(m_nextRow++);
    else
        end();
    return !m_finished;
}

int Layout::firstHeldPage() const
{
    // With 5 pages begun and 2 held, the first page held is page 4.
    return m_pageNumber - int(m_pages.size()) + 1;
}

int Layout::finishedPagesHeld() const
{
    const int held = int(m_pages.size());
    // Until the layout finishes, the newest page is still being filled and does not count.
    return m_finished ? held : qMax(0, held - 1);
}

bool Layout::hasReadyPage() const
{
    const int firstHeld = firstHeldPage();
    // Deferred entries are appended in page order, so checking the first one shows whether the
    // front page still waits for totals.
    return finishedPagesHeld() > 0 && (m_deferred.isEmpty() || m_deferred.first().page > firstHeld);
}

bool Layout::waitsForTotals() const
{
    const int firstHeld = firstHeldPage();
    return finishedPagesHeld() > 0 && !m_deferred.isEmpty() && m_deferred.first().page == firstHeld;
}

Page Layout::takePage()
{
    Page page = std::move(m_pages.front());
    m_pages.pop_front();
    return page;
}

void Layout::dropFinishedPages()
{
    for (int n = finishedPagesHeld(); n > 0; --n)
        m_pages.pop_front();
    const int firstHeld = firstHeldPage();
    // Deferred entries that point into the dropped pages go with them.
    m_deferred.removeIf([firstHeld](const Deferred& d) { return d.page < firstHeld; });
}

} // namespace dv::report
