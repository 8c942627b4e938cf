#pragma once

#include <QString>

namespace dv::test {

// The text of a PDF file as pdftotext lays it out (columns kept apart by blanks);
// empty when the tool fails.
QString pdfText(const QString& path);

} // namespace dv::test
