#pragma once

#include <QtGlobal>

class QPagedPaintDevice;
class QPainter;
class QDateTime;
class QString;

namespace dv::report {

struct Document;
struct Page;
struct Report;
class PageStream;

// Paints one laid-out page onto any painter whose origin is the paper's
// top-left corner, at `pixelsPerPoint` device pixels per point (the preview's
// zoom, or the printer's resolution / 72).
void paintPage(QPainter& painter, const Page& page, qreal pixelsPerPoint);

// Paints every page onto a printer or PDF writer, one sheet per page, with the
// document's paper and orientation and no margins (the layout holds them).
// Returns false when the device cannot be painted on.
bool paintDocument(QPagedPaintDevice& device, const Document& document);
// The same for pages handed out one by one, each painted as soon as it is laid out.
bool paintPages(QPagedPaintDevice& device, PageStream& pages);

// Writes the document as a PDF file; a dv::Error when the file cannot be written.
void writePdf(const Document& document, const QString& path);
void writePdf(PageStream& pages, const QString& path);
// Lays the report out page by page into a PDF file (memory stays flat however long it is).
void writePdf(const Report& report, const QDateTime& printedAt, const QString& path);

} // namespace dv::report
