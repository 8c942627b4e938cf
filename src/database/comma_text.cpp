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

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Moves `pos` past one line break (CR LF counts as one).
void skipLineBreak(QStringView text, qsizetype& pos)
{
    if (text[pos] == QLatin1Char('\r') && pos + 1 < text.size() && text[pos + 1] == QLatin1Char('\n'))
        ++pos;
    ++pos;
}

// The number of line breaks in `text` (CR LF counts as one).
int lineBreaks(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n') ||
            (text[i] == QLatin1Char('\r') && (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n'))))
            ++count;
    return count;
}

// Reads the quoted value that begins at `pos` into `value`; false when its quote
// is left open. `pos` ends after the closing quote.
bool readQuoted(QStringView text, qsizetype& pos, QString& value)
{
    ++pos; // the opening quote
    while (pos < text.size()) {
        if (text[pos] != QLatin1Char('"')) {
            value += text[pos++];
        } else if (pos + 1 < text.size() && text[pos + 1] == QLatin1Char('"')) {
            value += QLatin1Char('"');
            pos += 2;
        } else {
            ++pos;
            return true;
        }
    }
    return false;
}

// Reads the unquoted value at `pos` up to the next comma or line break; false when
// it holds a quote.
bool readPlain(QStringView text, qsizetype& pos, QString& value)
{
    while (pos < text.size() && text[pos] != QLatin1Char(',') && !isLineBreak(text[pos])) {
        if (text[pos] == QLatin1Char('"'))
            return false;
        value += text[pos++];
    }
    return true;
}

// Reads the record that begins at `pos`; `pos` ends after its line break (or at the
// end of `text`). nullopt when the record is malformed.
std::optional<QStringList> readRecord(QStringView text, qsizetype& pos)
{
    QStringList values;
    while (true) {
        QString value;
        const bool read = pos < text.size() && text[pos] == QLatin1Char('"') ? readQuoted(text, pos, value)
                                                                             : readPlain(text, pos, value);
        if (!read)
            return std::nullopt;
        values.append(value);
        if (pos >= text.size())
            return values;
        if (isLineBreak(text[pos])) {
            skipLineBreak(text, pos);
            return values;
        }
        if (text[pos] != QLatin1Char(','))
            return std::nullopt; // text after the closing quote
        ++pos;
    }
}

// Whether the line at `pos` holds nothing but blanks; if so `pos` moves past it.
bool skipBlankLine(QStringView text, qsizetype& pos)
{
    qsizetype end = pos;
    while (end < text.size() && !isLineBreak(text[end])) {
        if (!text[end].isSpace())
            return false;
        ++end;
    }
    pos = end;
    if (pos < text.size())
        skipLineBreak(text, pos);
    return true;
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
    qsizetype pos = 0;
    std::optional<QStringList> values = readRecord(line, pos);
    if (pos < line.size())
        return std::nullopt;
    return values;
}

CommaTextFile parseCommaTextFile(const QString& text)
{
    CommaTextFile file;
    int line = 1;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype start = pos;
        if (skipBlankLine(text, pos)) {
            line += lineBreaks(QStringView(text).mid(start, pos - start));
            continue;
        }
        std::optional<QStringList> values = readRecord(text, pos);
        if (!values) {
            file.malformedLine = line;
            return file;
        }
        file.records.append({*values, line});
        line += lineBreaks(QStringView(text).mid(start, pos - start));
    }
    return file;
}

} // namespace dv
