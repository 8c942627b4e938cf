#pragma once

#include "core/errors.h"

#include <QString>

namespace dv {

// The fixed-width record the agency exchanges with the ZEB host (orders, shipments,
// status batches). One record is one line of 144 characters: fields 0 to 14 lie end to
// end from the first character, field 15 has width 0 and marks the last character,
// which stays blank.
namespace vura {

inline constexpr int recordLength = 144;
inline constexpr int fieldCount = 16; // fields 0 to 15

// Where a field lies; the position counts from 1.
struct FieldSpan
{
    int position = 0;
    int width = 0;
};

// The span of field `field` (0 to 15); throws dv::Error for any other number.
FieldSpan fieldSpan(int field);

// A record of 144 blanks, the start of every record written.
QString blankRecord();

// The text of field `field` of `record`: the characters at its position and width,
// blanks stripped at both ends. A short record yields empty or cut fields; no length
// check is made on reading.
QString readField(const QString& record, int field);

// Thrown by writeField; the message is the one the clerk sees.
class RecordError : public Error
{
public:
    using Error::Error;
};

// Places `value` left-aligned in field `field` of `record`, the rest of the field blank;
// an empty value blanks the field. Throws RecordError, leaving `record` unchanged, with
// "Invalid Vura Record Size" when the record is not 144 characters long, and with
// "Vura Field Value "<value>" to Large" when the value is longer than the field or holds
// anything but printable ASCII (a line break or other character would break the layout
// of the line). Nothing is ever cut.
void writeField(QString& record, int field, const QString& value);

} // namespace vura
} // namespace dv
