#pragma once

#include <QString>

namespace dv {

// What a text field may hold. Every kind refuses control characters other than the
// line breaks and tabs a multi-line field keeps; a value that goes into a record
// sent to the ZEB host is plain printable ASCII, so that the host reads it as typed.
enum class TextKind {
    SingleLine, // printable text in any script, on one line
    MultiLine,  // printable text with line breaks and tabs (notes)
    HostCode,   // printable ASCII only, space to "~", on one line
};

// Whether `c` (a whole code point) may stand in a field of `kind`.
bool isAllowedCharacter(char32_t c, TextKind kind);

// Whether every character of `text` may stand in a field of `kind`.
bool isAllowedText(const QString& text, TextKind kind);

// `text` for a one-line field: each run of line breaks and tabs becomes one space,
// so that pasted lines stay apart as words. A multi-line kind keeps them.
QString joinedLines(const QString& text, TextKind kind);

// The kind of the stored field `field`: HostCode for the fields that go into host
// records (ZEB codes, the RAV licence, tag codes, PO numbers, clerk IDs), else
// SingleLine.
TextKind textKindOfField(const QString& field);

// Whether `text` is a zip code as the entry pattern 99999-9999 takes it: five
// digits, or five and four joined by "-"; an empty text (no zip) passes too.
bool isZipCode(const QString& text);

} // namespace dv
