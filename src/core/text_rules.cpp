/*
 * Decides which characters a text field may hold and reshapes pasted text to fit. textKindOfField
 * maps a stored field name to a TextKind. isAllowedText checks a whole text code point by code
 * point through isAllowedCharacter. joinedLines flattens breaks for the one-line kinds, and
 * isZipCode checks the entry pattern with one anchored expression.
 */
#include "core/text_rules.h"

#include "database/field_names.h"

#include <QChar>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace dv {

namespace {

// Line and paragraph breaks of every kind, and the tabs that a pasted table brings.
bool isBreakOrTab(char32_t c)
{
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x85:   // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

// Shown as it stands: no control, format, private-use or unassigned character,
// and no line or paragraph separator.
bool isPrintable(char32_t c)
{
    return QChar::isPrint(c) && QChar::category(c) != QChar::Separator_Line &&
           QChar::category(c) != QChar::Separator_Paragraph;
}

} // namespace

bool isAllowedCharacter(char32_t c, TextKind kind)
{
    switch (kind) {
    case TextKind::SingleLine:
        return isPrintable(c);
    case TextKind::MultiLine:
        // A multi-line field gains only LF, CR and tab; vertical tab, form feed and the Unicode
        // line and paragraph separators stay refused.
        return isPrintable(c) || c == u'\n' || c == u'\r' || c == u'\t';
    case TextKind::HostCode:
        // Raw code points are compared here, so a printable letter outside ASCII, such as "é", is
        // refused.
        return c >= u' ' && c <= u'~';
    }
    return false;
}

bool isAllowedText(const QString& text, TextKind kind)
{
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is checked as one code point
    // rather than as two halves.
    const QList<uint> codePoints = text.toUcs4();
    return std::all_of(codePoints.cbegin(), codePoints.cend(),
                       [kind](uint c) { return isAllowedCharacter(char32_t(c), kind); });
}

QString joinedLines(const QString& text, TextKind kind)
{
    if (kind == TextKind::MultiLine)
        return text;
    QString joined;
    joined.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (isBreakOrTab(c.unicode())) {
            if (!inBreak)
                joined += QLatin1Char(' ');
            // A run of breaks gives one space: "a\r\n\tb" becomes "a b", because CR, LF and tab
            // form one run.
            inBreak = true;
        } else {
            joined += c;
            inBreak = false;
        }
    }
    return joined;
}

TextKind textKindOfField(const QString& field)
{
    static const QSet<QString> hostFields{field::ZEBCode,   field::DMVLicense, field::RAVDealerID,
                                          field::IvTagCode, field::POnum,      field::ClerkID};
    return hostFields.contains(field) ? TextKind::HostCode : TextKind::SingleLine;
}

bool isZipCode(const QString& text)
{
    // The whole pattern is optional, so "" matches; "12345-" fails because the dash needs four
    // digits after it.
    static const QRegularExpression zip(QStringLiteral("^(?:\\d{5}(?:-\\d{4})?)?$"));
    return zip.match(text).hasMatch();
}

} // namespace dv
