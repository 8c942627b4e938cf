#pragma once

#include <QList>
#include <QString>

namespace dv {

// Serial numbers and masks are at most this many characters wide; every
// operation here looks at the first kSerialWidth characters only.
inline constexpr int kSerialWidth = 10;

// The fields of an inventory template that checking and masking need.
struct SerialTemplate
{
    QString description;   // IvDescription
    QString tagType;       // IvTagType
    QString beginTemplate; // IvBeginTemplate
    QString endTemplate;   // IvEndTemplate
};

// True when `serial` is a valid serial of the template: no I or Q for tag types
// "P" and "C", no O or space for any, the second counting position not "0" for
// "P", 6 or 7 characters for "P" and the begin template's length otherwise, and
// each character of the kind or range the begin and end templates give there.
bool checkSerialFormat(const QString& serial, const SerialTemplate& tpl);

// `pattern` with each "x" replaced by "9" where `serial` has a digit at that
// position and by "a" otherwise (a letter, or past the serial's end).
QString resolveSerialMask(const QString& serial, const QString& pattern);

// The series mask that a serial belongs to: for tag type "P" the serial resolved
// against "xxxxxx" or "xxxxxxx" by its length (empty for any other length), for
// every other tag type the template's begin template resolved against it.
QString seriesMask(const QString& serial, const SerialTemplate& tpl);

// True when the description is exactly "PASSENGER" and the mask exactly "a99aaa":
// the first letter of such serials counts faster than the other letters.
bool isPassengerPattern(const QString& description, const QString& mask);

// The counting positions of the mask (1 = leftmost), least significant first:
// every "9" from right to left, then every "a" from right to left; in the
// passenger pattern position 1 comes right after the digits.
QList<int> serialPositionOrder(const QString& description, const QString& mask);

// Negative, zero or positive as serial `a` sorts before, equal to or after `b`.
// Serials sort by their letters first (for passenger serials the letters from
// position 2 on, then position 1), then by their digits.
int compareSerials(const QString& a, const QString& b, bool passenger);

} // namespace dv
