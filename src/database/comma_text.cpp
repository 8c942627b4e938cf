#include "database/comma_text.h"

namespace dv {

namespace {

bool needsQuotes(const QString& value)
{
    for (const QChar c : value)
        if (c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char(',') || c.unicode() < 0x20)
            return true;
    return false;
}

} // namespace

QString formatCommaText(const QStringList& values)
{
    QStringList parts;
    for (const QString& v : values) {
        if (needsQuotes(v)) {
            QString quoted = v;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            parts.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
        } else {
            parts.append(v);
        }
    }
    return parts.join(QLatin1Char(','));
}

std::optional<QStringList> parseCommaText(const QString& line)
{
    QStringList values;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        QString value;
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            while (true) {
                if (i >= n)
                    return std::nullopt; // quote left open
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line[i++];
            }
            if (i < n && line[i] != QLatin1Char(','))
                return std::nullopt; // text after the closing quote
        } else {
            while (i < n && line[i] != QLatin1Char(',')) {
                if (line[i] == QLatin1Char('"'))
                    return std::nullopt; // a quote inside an unquoted value
                value += line[i++];
            }
        }
        values.append(value);
        if (i >= n)
            return values;
        ++i; // the comma
    }
}

} // namespace dv
