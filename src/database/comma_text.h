#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

// The comma text of the template transfer file: values separated by commas; a
// value holding a space, a control character, a double quote or a comma is
// written in double quotes with inner quotes doubled; an empty value is nothing.
// A quoted value keeps everything between its quotes, line breaks included.
QString formatCommaText(const QStringList& values);

// Reads one record written by formatCommaText; nullopt when it is malformed (a
// quote left open, text between a closing quote and the next comma, a quote inside
// an unquoted value, or text after a line break outside quotes).
std::optional<QStringList> parseCommaText(const QString& line);

// One record of a comma-text file and the line it begins on, counting from 1.
struct CommaTextRecord
{
    QStringList values;
    int line = 0;
};

// The records of a whole comma-text file. A record ends at a line break outside
// quotes (CR LF, LF or CR alone), so a quoted value may span lines; blank lines hold
// no record. Reading stops at the first malformed record.
struct CommaTextFile
{
    QList<CommaTextRecord> records;
    int malformedLine = 0; // where the malformed record begins; 0 when none is

    bool isValid() const { return malformedLine == 0; }
};
CommaTextFile parseCommaTextFile(const QString& text);

} // namespace dv
