/*
 * Hands out pages either by index from a stored Document or from a Layout stepped over the
 * report's rows. layOutNextPage() steps the layout until a page is ready. When the layout waits
 * for totals and the rows can be read again, countTotals() runs a pass that keeps no pages,
 * rewinds, and rebuilds the layout with the totals. restart() rewinds the same way and reuses
 * totals already counted.
 */
#include "report/page_stream.h"

#include "report/layout.h"
#include "report/report.h"

namespace dv::report {

PageStream::PageStream(const Report& report, const QDateTime& printedAt)
    : m_report(&report), m_name(report.name), m_setup(report.page), m_printedAt(printedAt),
      m_layout(std::make_unique<Layout>(report, printedAt))
{
}

PageStream::PageStream(const Document& document)
    : m_document(&document), m_name(document.name), m_setup(document.setup)
{
}

PageStream::~PageStream() = default;

bool PageStream::canRestart() const
{
    // A report without a row source has nothing to read again, so it can always start over.
    return m_document || !m_report->rows || m_report->rows->canRewind();
}

// Lays out until the layout holds a page that may be handed out; false at the end.
bool PageStream::layOutNextPage()
{
    while (!m_layout->hasReadyPage()) {
        if (m_layout->finished())
            return false;
        if (!m_totals && m_layout->waitsForTotals() && canRestart())
            countTotals();
        else
            m_layout->step();
    }
    return true;
}

// Runs the layout to the end without keeping its pages, then lays the report
// out again with the totals known, up to where this stream had come.
void PageStream::countTotals()
{
    while (m_layout->step())
        m_layout->dropFinishedPages();
    m_totals = std::make_unique<Totals>(m_layout->totals());
    if (m_report->rows)
        m_report->rows->rewind();
    m_layout = std::make_unique<Layout>(*m_report, m_printedAt, *m_totals);
    // Lays out again and discards the pages already handed out, so next() carries on where it
    // stopped, now with totals: after 3 pages, pages 1 to 3 are rebuilt and thrown away.
    for (int skipped = 0; skipped < m_handedOut && layOutNextPage(); ++skipped)
        m_layout->takePage();
}

bool PageStream::allHandedOut() const
{
    if (m_atEnd)
        return true;
    if (m_document)
        return m_handedOut >= m_document->pageCount();
    return m_layout->finished() && !m_layout->hasReadyPage() && !m_layout->waitsForTotals();
}

bool PageStream::hasNext()
{
    if (m_document)
        return m_handedOut < m_document->pageCount();
    return layOutNextPage();
}

const Page* PageStream::next()
{
    if (!hasNext()) {
        m_atEnd = true;
        return nullptr;
    }
    // Counted before the page is taken, so pagesHandedOut() is already the 1-based number of the
    // page returned.
    ++m_handedOut;
    if (m_document)
        return &m_document->pages.at(m_handedOut - 1);
    // The page is stored in m_current, which the next call overwrites.
    m_current = m_layout->takePage();
    return &m_current;
}

bool PageStream::restart()
{
    if (!canRestart())
        return false;
    if (m_report) {
        if (m_report->rows)
            m_report->rows->rewind();
        m_layout = m_totals ? std::make_unique<Layout>(*m_report, m_printedAt, *m_totals)
                            : std::make_unique<Layout>(*m_report, m_printedAt);
    }
    m_handedOut = 0;
    m_atEnd = false;
    return true;
}

} // namespace dv::report
