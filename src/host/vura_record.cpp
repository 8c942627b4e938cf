/*
 * Reads and writes fields of the fixed-width record through a table of spans indexed by field
 * number. fieldSpan checks the number, readField cuts a field out and strips its spaces, and
 * writeField checks the record's length and the value before replacing the field in place.
 */
#include "host/vura_record.h"

#include <array>

namespace dv::vura {

namespace {

// Each position is the previous position plus its width: 1+8 gives 9 and 107+37 gives 144, so
// field 15 starts at the last character with no width.
constexpr std::array<FieldSpan, fieldCount> spans{{
    {1, 8},
    {9, 8},
    {17, 8},
    {25, 5},
    {30, 5},
    {35, 5},
    {40, 15},
    {55, 15},
    {70, 1},
    {71, 10},
    {81, 10},
    {91, 7},
    {98, 8},
    {106, 1},
    {107, 37},
    {144, 0},
}};

// Accepts 0x20 (space) to 0x7e only; tabs, line breaks and any non-ASCII character fail.
bool isPrintableAscii(const QString& value)
{
    for (QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

} // namespace

FieldSpan fieldSpan(int field)
{
    if (field < 0 || field >= fieldCount)
        throw Error(QStringLiteral("Vura field %1 does not exist").arg(field));
    return spans[static_cast<std::size_t>(field)];
}

QString blankRecord()
{
    return QString(recordLength, QLatin1Char(' '));
}

QString readField(const QString& record, int field)
{
    const FieldSpan span = fieldSpan(field);
    // position - 1 turns the 1-based position into a QString index; mid returns less, or nothing,
    // past the end of a short record.
    QString text = record.mid(span.position - 1, span.width);
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only spaces are stripped, not other whitespace.
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

void writeField(QString& record, int field, const QString& value)
{
    const FieldSpan span = fieldSpan(field);
    // Both checks run before replace, so a throw leaves the record as it was.
    if (record.size() != recordLength)
        throw RecordError(QStringLiteral("Invalid Vura Record Size"));
    if (value.size() > span.width || !isPrintableAscii(value))
        throw RecordError(QStringLiteral("Vura Field Value \"%1\" to Large").arg(value));
    // Pads to the full width, e.g. "AB" in a width-5 field becomes "AB" followed by three spaces,
    // which keeps the record at 144 characters.
    record.replace(span.position - 1, span.width, value.leftJustified(span.width, QLatin1Char(' ')));
}

} // namespace dv::vura
