#include "inventory/serial_mask.h"

#include "core/vocabularies.h"
#include "inventory/serial_chars.h"

namespace dv {

namespace {

// The character of `text` at 1-based `position`, or a null character past its end.
QChar charAt(const QString& text, int position)
{
    return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar();
}

// Positions of `wanted` in the mask from right to left, from `first` on.
void appendFromRight(QList<int>& order, const QString& mask, char16_t wanted, int first)
{
    for (int i = mask.size(); i >= first; --i) {
        if (mask.at(i - 1).unicode() == wanted)
            order.append(i);
    }
}

// The plate rules: the second counting position must not hold "0".
bool secondCountingPositionIsZero(const QString& serial, const SerialTemplate& tpl)
{
    const QList<int> order = serialPositionOrder(tpl.description, tpl.beginTemplate);
    return order.size() > 1 && charAt(serial, order.at(1)) == QLatin1Char('0');
}

bool containsAny(const QString& serial, QLatin1StringView characters)
{
    for (const QChar c : characters) {
        if (serial.contains(c))
            return true;
    }
    return false;
}

bool hasValidLength(const QString& serial, const SerialTemplate& tpl)
{
    if (tpl.tagType == QLatin1String("P"))
        return serial.size() == 6 || serial.size() == 7;
    return serial.size() == tpl.beginTemplate.left(kSerialWidth).size();
}

// A fixed letter of the begin template allows the letters from it up to the end
// template's character at the same place (only that letter when the end
// template is too short to say).
bool fitsTemplateAt(const QString& serial, const SerialTemplate& tpl, int position)
{
    const char16_t c = charAt(serial, position).unicode();
    const char16_t shape = charAt(tpl.beginTemplate, position).unicode();
    if (isUpperLetter(shape)) {
        const QChar end = charAt(tpl.endTemplate, position);
        const char16_t last = end.isNull() ? shape : end.unicode();
        return c >= shape && c <= last;
    }
    if (shape == u'9')
        return isDigit(c);
    if (shape == u'a')
        return isUpperLetter(c);
    return true;
}

// The sort key of a serial: its letters (for passenger serials those from
// position 2 on, then position 1), then its digits; other characters drop out.
QString sortKey(const QString& serial, bool passenger)
{
    QString key;
    key.reserve(serial.size());
    const int firstLetter = passenger ? 1 : 0;
    for (int i = firstLetter; i < serial.size(); ++i) {
        if (isUpperLetter(serial.at(i).unicode()))
            key.append(serial.at(i));
    }
    if (passenger && !serial.isEmpty())
        key.append(serial.at(0));
    for (const QChar c : serial) {
        if (isDigit(c.unicode()))
            key.append(c);
    }
    return key;
}

} // namespace

bool checkSerialFormat(const QString& serial, const SerialTemplate& tpl)
{
    const QString s = serial.left(kSerialWidth);
    if (caseSize(tpl.tagType) > 1) { // plates and decals, the stock counted in cases
        if (containsAny(s, QLatin1StringView("IQ")))
            return false;
        if (tpl.tagType == QLatin1String("P") && secondCountingPositionIsZero(s, tpl))
            return false;
    }
    if (containsAny(s, QLatin1StringView("O ")) || !hasValidLength(s, tpl))
        return false;
    for (int position = 1; position <= s.size(); ++position) {
        if (!fitsTemplateAt(s, tpl, position))
            return false;
    }
    return true;
}

QString resolveSerialMask(const QString& serial, const QString& pattern)
{
    QString mask = pattern.left(kSerialWidth);
    for (int position = 1; position <= mask.size(); ++position) {
        if (mask.at(position - 1) == QLatin1Char('x')) {
            const bool digit = isDigit(charAt(serial, position).unicode());
            mask[position - 1] = QLatin1Char(digit ? '9' : 'a');
        }
    }
    return mask;
}

QString seriesMask(const QString& serial, const SerialTemplate& tpl)
{
    if (tpl.tagType != QLatin1String("P"))
        return resolveSerialMask(serial, tpl.beginTemplate);
    const int length = serial.left(kSerialWidth).size();
    if (length != 6 && length != 7)
        return QString();
    return resolveSerialMask(serial, QString(length, QLatin1Char('x')));
}

bool isPassengerPattern(const QString& description, const QString& mask)
{
    return description == QLatin1String("PASSENGER") && mask == QLatin1String("a99aaa");
}

QList<int> serialPositionOrder(const QString& description, const QString& mask)
{
    const QString m = mask.left(kSerialWidth);
    QList<int> order;
    appendFromRight(order, m, u'9', 1);
    if (isPassengerPattern(description, m)) {
        order.append(1);
        appendFromRight(order, m, u'a', 2);
    } else {
        appendFromRight(order, m, u'a', 1);
    }
    return order;
}

int compareSerials(const QString& a, const QString& b, bool passenger)
{
    const QString keyA = sortKey(a.left(kSerialWidth), passenger);
    const QString keyB = sortKey(b.left(kSerialWidth), passenger);
    // Code-unit order, the shorter key first when it is a prefix of the other.
    return QStringView(keyA).compare(QStringView(keyB), Qt::CaseSensitive);
}

} // namespace dv
