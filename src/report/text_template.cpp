/*
 * Scans a pattern from left to right, copying the text between placeholders and asking
 * placeholderValue for each braced name; Page {page} of {pages} on page 2 of 5 gives Page 2 of 5.
 */
#include "report/text_template.h"

#include "report/context.h"

#include <QLocale>

namespace dv::report {

namespace {
QString placeholderValue(const QString& name, const Context& context)
{
    // Reserved names are tested before fields, so a record field named page or date cannot be
    // reached by a placeholder.
    if (name == QLatin1String("page"))
        return QString::number(context.page());
    if (name == QLatin1String("pages"))
        return QString::number(context.pageCount());
    if (name == QLatin1String("rows"))
        return QString::number(context.rowCount());
    if (name == QLatin1String("date"))
        return QLocale().toString(context.printedAt().date(), QLocale::ShortFormat);
    if (name == QLatin1String("time"))
        return QLocale().toString(context.printedAt().time(), QLocale::ShortFormat);
    if (name.startsWith(QLatin1Char('=')))
        return Context::displayText(context.aggregate(name.mid(1)));
    return context.text(name);
}
} // namespace

QString expandTemplate(const QString& pattern, const Context& context)
{
    QString out;
    qsizetype from = 0;
    while (from < pattern.size()) {
        const qsizetype open = pattern.indexOf(QLatin1Char('{'), from);
        const qsizetype close = open < 0 ? -1 : pattern.indexOf(QLatin1Char('}'), open + 1);
        // If there is no opening brace left, or no closing brace after one, the rest is copied
        // unchanged; a lone closing brace is ordinary text.
        if (close < 0) {
            out += QStringView(pattern).mid(from);
            break;
        }
        out += QStringView(pattern).mid(from, open - from);
        out += placeholderValue(pattern.mid(open + 1, close - open - 1), context);
        from = close + 1;
    }
    return out;
}

} // namespace dv::report
