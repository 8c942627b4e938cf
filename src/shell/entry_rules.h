#pragma once

#include "core/text_rules.h"

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace dv::entry {

// Entry rules of the edit fields, one implementation for every screen. A refused
// character is simply not taken; control keys (backspace, delete, arrows) always pass.
// Every rule keeps the field on one line: line breaks and tabs, typed or pasted,
// become one space, and other control characters are refused (see TextKind).

// The characters a one-line field takes besides its own rule: SingleLine unless
// set otherwise (HostCode for the fields that go into host records). The field's
// own rule (upper case, digits, a validator) still applies on top.
void setTextKind(QLineEdit* edit, TextKind kind);

// Text of at most `maxLength` characters, turned to upper case as it is typed.
void upperCase(QLineEdit* edit, int maxLength);
// Text of at most `maxLength` characters, any case.
void anyCase(QLineEdit* edit, int maxLength);
// Text of at most `maxLength` characters that keeps only the characters `allowed`
// accepts, turned to upper case when `toUpper` is set.
void filtered(QLineEdit* edit, int maxLength, std::function<bool(QChar)> allowed, bool toUpper);
// Text of at most `maxLength` characters, any case, into which the keyboard types
// only the characters `allowed` accepts; text already in the field (a stored value)
// stays editable whatever it holds.
void typedOnly(QLineEdit* edit, int maxLength, std::function<bool(QChar)> allowed);
// A clerk's user ID: at most 8 characters of printable ASCII (it goes into host
// records), in upper case; with `logonCharactersOnly` only A-Z, 0-9, "#" and "&".
void clerkId(QLineEdit* edit, bool logonCharactersOnly);
// A whole number of at most `digits` digits.
void wholeNumber(QLineEdit* edit, int digits);
// The pattern (999) 999-9999.
void phone(QLineEdit* edit);
// The pattern 99999-9999, the last four digits optional; isZipCode tells whether
// the entered value is complete (five or nine digits).
void zip(QLineEdit* edit);

// The text of a field for storing: the typed text, or an empty text when a
// patterned field holds nothing but its literals; a pattern's literals after the
// last character typed are left off (a five-digit zip is "12345", not "12345-").
QString value(const QLineEdit* edit);

// Refuses the given characters in every text field of `screen`, now and later.
void refuseEverywhere(QWidget* screen, const QString& characters);

} // namespace dv::entry
