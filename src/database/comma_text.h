#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

// The comma text of the template transfer file: values separated by commas; a
// value holding a space, a control character, a double quote or a comma is
// written in double quotes with inner quotes doubled; an empty value is nothing.
QString formatCommaText(const QStringList& values);

// Reads one line written by FormatCommaText; nullopt when the line is malformed
// (a quote left open, or text between a closing quote and the next comma).
std::optional<QStringList> parseCommaText(const QString& line);

} // namespace dv
