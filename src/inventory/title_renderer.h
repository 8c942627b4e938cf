#pragma once

#include "report/page_model.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace dv {

// A title file from the host is a print image: each line is a carriage-control
// character followed by up to 79 characters of text. The renderer turns it into
// pages of the report engine's page model (Legal paper, one page per title form),
// so the preview, the printer and PDF show the same pages.

// One print line of a title file.
struct TitleLine
{
    QChar control; // the carriage-control character (a blank for an empty line)
    QString text;  // columns 2 to 80, trailing blanks dropped
};

// The print lines of a title file's contents (Latin-1; lines end in LF or CR LF).
QList<TitleLine> parseTitleFile(const QByteArray& contents);

// The contents of the title file at `path`; a dv::Error "Missing Title File: <path>"
// when it cannot be read.
QByteArray readTitleFile(const QString& path);

// Legal, portrait, left margin 0.813 inch, right 0.775 inch, top 0.5 inch, no bottom margin.
report::PageSetup titlePageSetup();

// Vertical spacing of the print head, in points.
namespace title_spacing {
inline constexpr qreal normalAdvance = report::inch(1.0 / 6); // 12 pt
inline constexpr qreal reducedAdvance = report::inch(11.0 / 96);
inline constexpr qreal reducedRaise = report::inch(3.0 / 96);
} // namespace title_spacing

// Lays the lines out on pages:
//   " " prints on the next line, "0" after one blank line, "-" after two;
//   "1" starts a new page and prints on its first line (a "1" on the very first
//   line makes no empty page before it) and ends reduced spacing;
//   "2" prints on the next line, and from there to the next new page every line
//   advances 11/96 inch instead of 1/6 inch, its text raised by 3/96 inch;
//   "3" prints on the next line in the OCR font, nothing else on that line;
//   any other character acts as " ". An empty line prints an empty line; a last
//   line starting "0" or "-" prints its text after its blank lines. A line that
//   would run past the foot of the sheet goes to the top of a new page.
// Normal lines are 12-point bold fixed pitch, OCR lines 12-point OCR-A. The page
// count is the number of title forms the run prints.
report::Document renderTitleFile(const QList<TitleLine>& lines, const QString& name);

} // namespace dv
