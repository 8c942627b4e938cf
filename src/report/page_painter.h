#pragma once

#include <QtGlobal>

class QPagedPaintDevice;
class QPainter;
class QString;

namespace dv::report {

struct Document;
struct Page;

// Paints one laid-out page onto any painter whose origin is the paper's
// top-left corner, at `pixelsPerPoint` device pixels per point (the preview's
// zoom, or the printer's resolution / 72).
void paintPage(QPainter& painter, const Page& page, qreal pixelsPerPoint);

// Paints every page onto a printer or PDF writer, one sheet per page, with the
// document's paper and orientation and no margins (the layout holds them).
// Returns false when the device cannot be painted on.
bool paintDocument(QPagedPaintDevice& device, const Document& document);

// Writes the document as a PDF file; a dv::Error when the file cannot be written.
void writePdf(const Document& document, const QString& path);

} // namespace dv::report
