/*
 * Lays report pages out only when asked for, through a PageStream, and caches them in m_pages by
 * index; a ready-made Document is served directly. page() tries the cache first, restarts the
 * stream when the page lies behind it, then steps forward and passes each page to keep(), which
 * trims the cache around the target. pagesFromStart() gives printing a stream from the first page;
 * when the records cannot be read again, it first turns every page into a Document.
 */
#include "report/lazy_document.h"

namespace dv::report {

LazyDocument::LazyDocument(const Report& report, const QDateTime& printedAt, int pagesKept)
    : m_report(std::make_unique<Report>(report)),
      m_stream(std::make_unique<PageStream>(*m_report, printedAt)), m_pagesKept(qMax(1, pagesKept))
{
}

LazyDocument::LazyDocument(Document document)
    : m_document(std::make_unique<Document>(std::move(document))),
      m_stream(std::make_unique<PageStream>(*m_document)), m_count(m_document->pageCount())
{
}

int LazyDocument::knownPageCount() const
{
    if (m_count >= 0)
        return m_count;
    return m_stream->allHandedOut() ? m_stream->pagesHandedOut() : -1;
}

const Page* LazyDocument::page(int index)
{
    if (m_document)
        return index >= 0 && index < m_document->pageCount() ? &m_document->pages.at(index) : nullptr;
    if (index < 0)
        return nullptr;
    if (const auto kept = m_pages.find(index); kept != m_pages.end())
        return &kept->second;
    m_count = knownPageCount();
    if (m_count >= 0 && index >= m_count)
        return nullptr;
    // The stream only moves forward, so an earlier page that was dropped from the cache is reached
    // by laying out again from the first record.
    if (index < m_stream->pagesHandedOut())
        m_stream->restart();
    while (m_stream->pagesHandedOut() <= index) {
        const Page* next = m_stream->next();
        if (!next) {
            m_count = m_stream->pagesHandedOut();
            return nullptr;
        }
        keep(m_stream->pagesHandedOut() - 1, *next, index);
    }
    return &m_pages.at(index);
}

// Keeps a page just laid out and lets go of the one furthest from the target
// when more are kept than allowed.
void LazyDocument::keep(int index, const Page& page, int target)
{
    m_pages.insert_or_assign(index, page);
    // A stream that cannot restart could never lay out a dropped page again, so then every page is
    // kept.
    if (!m_stream->canRestart())
        return;
    while (int(m_pages.size()) > m_pagesKept) {
        const auto first = m_pages.begin();
        const auto last = std::prev(m_pages.end());
        // Erases whichever end lies further from target: with pages 3..70 kept and target 70, 70-3
        // = 67 is more than 70-70 = 0, so page 3 goes.
        m_pages.erase(target - first->first > last->first - target ? first : last);
    }
}

int LazyDocument::pageCount()
{
    if (knownPageCount() < 0)
        for (int index = m_stream->pagesHandedOut(); page(index); ++index) {
        }
    return knownPageCount();
}

PageStream& LazyDocument::pagesFromStart()
{
    m_count = knownPageCount();
    if (!m_stream->restart()) {
        // Records that cannot be read again: every page is kept, and handed out from here.
        pageCount();
        m_document = std::make_unique<Document>();
        m_document->name = m_stream->name();
        m_document->setup = m_stream->setup();
        for (auto& [index, kept] : m_pages)
            m_document->pages.append(std::move(kept));
        m_pages.clear();
        m_stream = std::make_unique<PageStream>(*m_document);
        m_count = m_document->pageCount();
    }
    return *m_stream;
}

} // namespace dv::report
