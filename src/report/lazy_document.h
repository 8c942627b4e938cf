#pragma once

#include "report/page_model.h"
#include "report/page_stream.h"
#include "report/report.h"

#include <QDateTime>

#include <map>
#include <memory>

namespace dv::report {

// A document whose pages are laid out as they are first asked for, for the
// preview: showing page 1 reads only the records of page 1, and the page count
// is known once a page past the last has been asked for. It keeps the pages
// round the one last asked for; a page further back is laid out again from the
// first record (or, when the records cannot be read again, every page is kept).
class LazyDocument
{
public:
    LazyDocument(const Report& report, const QDateTime& printedAt, int pagesKept = 64);
    explicit LazyDocument(Document document);
    LazyDocument(const LazyDocument&) = delete;
    LazyDocument& operator=(const LazyDocument&) = delete;

    const QString& name() const { return m_stream->name(); }
    QSizeF paperSize() const { return m_stream->paperSize(); }

    // The page at `index` (0-based), laid out when first asked for; null past the last.
    const Page* page(int index);
    // The number of pages once the layout has reached the end; -1 before.
    int knownPageCount() const;
    // Lays the document out to its end; the number of pages.
    int pageCount();
    // The pages from the first, one by one (printing, PDF).
    PageStream& pagesFromStart();

private:
    void keep(int index, const Page& page, int target);

    std::unique_ptr<Report> m_report;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<PageStream> m_stream;
    std::map<int, Page> m_pages;
    int m_pagesKept = 0;
    int m_count = -1;
};

} // namespace dv::report
