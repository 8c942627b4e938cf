/*
 * Text operations behind the settings file. parse checks and splits bytes into lines, findValue
 * and setValue walk those lines while tracking the current section, and toBytes joins them back.
 * Lines are kept verbatim, so a write changes or adds only one key line.
 */
#include "core/ini_text.h"

#include <QStringDecoder>

namespace dv::ini_text {

namespace {

bool isSectionHeader(const QString& trimmed)
{
    // More than two characters, so "[]" is not a header; "[ a ]" is, and names section "a" after
    // trimming.
    return trimmed.size() > 2 && trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

QString sectionName(const QString& trimmed)
{
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The key of a "key=value" line, or an empty text for any other line.
QString lineKey(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // eq > 0 rejects a line that starts with "="; "  key = v" gives "key". Comments holding "="
    // also yield a key, so callers check isComment first.
    return eq > 0 ? line.left(eq).trimmed() : QString();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool holdsControlCharacters(const QString& text)
{
    // Tab, line feed and carriage return are the only control characters allowed; a NUL byte, for
    // example, marks the data as not text.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            return true;
    }
    return false;
}

// Why `lines` are not settings text: the first line that is neither blank, a comment,
// a section header nor a key inside a section.
QString lineProblem(const QStringList& lines)
{
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty() || isComment(trimmed))
            continue;
        if (isSectionHeader(trimmed)) {
            inSection = true;
        } else if (lineKey(lines[i]).isEmpty()) {
            return QStringLiteral("line %1 is neither a section, a key nor a comment").arg(i + 1);
        } else if (!inSection) {
            return QStringLiteral("line %1 holds a key outside any section").arg(i + 1);
        }
    }
    return QString();
}

} // namespace

Parsed parse(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || holdsControlCharacters(text))
        return {{}, QStringLiteral("it is not text")};
    // A leading byte-order mark is dropped so that it cannot become part of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Parsed parsed;
    // Splitting on \n and chopping a trailing \r accepts both LF and CRLF files; toBytes writes
    // line ends back as LF.
    parsed.lines = text.split(QLatin1Char('\n'));
    for (QString& line : parsed.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    parsed.problem = lineProblem(parsed.lines);
    if (!parsed.problem.isEmpty())
        parsed.lines.clear();
    return parsed;
}

QString findValue(const QStringList& lines, const QString& section, const QString& name)
{
    bool inSection = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (isSectionHeader(trimmed)) {
            // Every header resets inSection, so a key is found only under a header with the wanted
            // name (case ignored), and the first match wins.
            inSection = sameName(sectionName(trimmed), section);
        } else if (inSection && !isComment(trimmed) && sameName(lineKey(line), name)) {
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        }
    }
    return QString();
}

void setValue(QStringList& lines, const QString& section, const QString& name, const QString& value)
{
    const QString entry = name + QLatin1Char('=') + value;
    qsizetype sectionEnd = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (isSectionHeader(trimmed)) {
            // The next header ends the section. sectionEnd then points after its last non-blank
            // line, so blank lines before that header stay after the new entry.
            if (inSection)
                break;
            inSection = sameName(sectionName(trimmed), section);
            if (inSection)
                sectionEnd = i + 1;
        } else if (inSection) {
            if (!isComment(trimmed) && sameName(lineKey(lines[i]), name)) {
                lines[i] = entry;
                return;
            }
            if (!trimmed.isEmpty())
                sectionEnd = i + 1;
        }
    }
    if (sectionEnd < 0) {
        // A new section goes at the end after one blank line, e.g. ["[A]","x=1",""] becomes
        // ["[A]","x=1","","[B]","k=v"].
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
        return;
    }
    lines.insert(sectionEnd, entry);
}

QByteArray toBytes(QStringList lines)
{
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace dv::ini_text
