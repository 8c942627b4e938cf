/*
 * Turns the one-letter codes stored in the tables into display texts. Each public function hands
 * its own small table of character-text pairs to lookUp, which compares only the first character
 * of the code. Each function then chooses its own answer for an empty or unlisted code.
 */
#include "core/vocabularies.h"

#include <initializer_list>
#include <utility>

namespace dv {

namespace {

using Table = std::initializer_list<std::pair<char, const char*>>;

// The text of the code's first character in `table`, or a null text when unlisted.
QString lookUp(const QString& code, Table table)
{
    // An empty code has no first character, so it gives a null text, as an unlisted one does.
    if (code.isEmpty())
        return QString();
    const QChar first = code.at(0);
    for (const auto& [letter, text] : table) {
        // The comparison is case-sensitive and looks only at the first character: "a" matches
        // nothing, while "Ax" matches 'A'.
        if (first == QLatin1Char(letter))
            return QString::fromLatin1(text);
    }
    return QString();
}

QString unknownStatus(const QString& code)
{
    return QStringLiteral("IvStat ? ") + code;
}

} // namespace

QString statusText(const QString& code)
{
    if (code.isEmpty())
        return QString();
    const QString text = lookUp(code, {{'1', "Printed"},
                                       {'2', "Validated Void"},
                                       {'3', "Non-Validated Void"},
                                       {'A', "Available"},
                                       {'D', "Damaged"},
                                       {'G', "Shipped"},
                                       {'M', "Missing"},
                                       {'N', "Unavailable"},
                                       {'P', "Pending"},
                                       {'R', "Returned"},
                                       {'S', "On Hand"},
                                       {'T', "Transmitted"},
                                       {'U', "Unassigned"},
                                       {'V', "Reserved"}});
    // A null result, not an empty one, marks an unlisted code, since every listed text is
    // non-empty; "X" gives "IvStat ? X".
    return text.isNull() ? unknownStatus(code) : text;
}

QString actionText(const QString& code)
{
    // There is no empty-code check of its own, so an empty or unlisted code gives a null text.
    return lookUp(code, {{'A', "Added"},
                         {'D', "Damaged"},
                         {'F', "Found"},
                         {'G', "Shipped"},
                         {'L', "Lost"},
                         {'M', "Moved"},
                         {'P', "Not Rcvd"},
                         {'R', "Returned"},
                         {'T', "Used"},
                         {'V', "Reserved"}});
}

QString titleActionText(const QString& code)
{
    if (code.isEmpty())
        return QString();
    const QString text =
        lookUp(code, {{'1', "Printed"}, {'2', "Voided"}, {'3', "Voided"}, {'A', "Added"}, {'F', "Found"}});
    // "2" and "3" both read "Voided"; any other unlisted code, such as "Z", reads "Received".
    return text.isNull() ? QStringLiteral("Received") : text;
}

QString noticeLevelText(const QString& code)
{
    if (code.isEmpty())
        return QStringLiteral("None");
    // Only the empty code reads "None"; an unlisted non-empty code such as "X" gives a null text.
    return lookUp(code, {{'F', "Final"}, {'I', "Initial"}, {'O', "Overdue"}, {'R', "Reminder"}});
}

QString dealerStatusText(const QString& code)
{
    if (code.isEmpty())
        return QString();
    const QString text = lookUp(code, {{'A', "Active"},
                                       {'B', "Restricted"},
                                       {'D', "Deleted"},
                                       {'M', "Migrating"},
                                       {'N', "Non-Start"},
                                       {'P', "Pending"}});
    return text.isNull() ? unknownStatus(code) : text;
}

int caseSize(const QString& tagType)
{
    // The comparison is exact: "p" or "PC" count 1 each.
    return (tagType == QLatin1String("P") || tagType == QLatin1String("C")) ? 50 : 1;
}

} // namespace dv
