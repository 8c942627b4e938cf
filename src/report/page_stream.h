#pragma once

#include "report/page_model.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace dv::report {

class Layout;
struct Report;
struct Totals;

// The pages of a report laid out one at a time, as they are asked for: a
// printer or a PDF file receives each page as soon as its records are read,
// and memory stays flat however long the report is. A report that prints its
// page or record total ({pages}, {rows}) is counted in a first pass over its
// rows when they can be read again; otherwise its pages from the first that
// prints a total are held until the end.
//
// Also hands out the pages of a document laid out before.
//
//   PageStream pages(report, Clock::currentDateTime());
//   while (const Page* page = pages.next())
//       paintPage(painter, *page, scale);
class PageStream
{
public:
    // `report` must outlive the stream.
    PageStream(const Report& report, const QDateTime& printedAt);
    // `document` must outlive the stream.
    explicit PageStream(const Document& document);
    ~PageStream();
    PageStream(const PageStream&) = delete;
    PageStream& operator=(const PageStream&) = delete;

    const QString& name() const { return m_name; }
    const PageSetup& setup() const { return m_setup; }
    QSizeF paperSize() const { return m_setup.paperSize(); }

    // Whether another page follows; lays it out when needed.
    bool hasNext();
    // The next page, laid out now; null after the last. It stays valid until
    // the next call.
    const Page* next();
    // How many pages have been handed out.
    int pagesHandedOut() const { return m_handedOut; }
    // Whether next() has answered that there is no further page.
    bool atEnd() const { return m_atEnd; }
    // Whether every page has been handed out, known without reading further records:
    // after next() answered null, or once the layout has used up the records and holds
    // no page still to hand out.
    bool allHandedOut() const;

    // Whether restart() can start again from the first page.
    bool canRestart() const;
    // Starts again from the first page, reading the records again; false
    // (and nothing changed) when they cannot be read again.
    bool restart();

private:
    bool layOutNextPage();
    void countTotals();

    const Report* m_report = nullptr;
    const Document* m_document = nullptr;
    QString m_name;
    PageSetup m_setup;
    QDateTime m_printedAt;
    std::unique_ptr<Layout> m_layout;
    std::unique_ptr<Totals> m_totals;
    Page m_current;
    int m_handedOut = 0;
    bool m_atEnd = false;
};

} // namespace dv::report
