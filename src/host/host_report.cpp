#include "host/host_report.h"

#include "core/errors.h"
#include "host/host_file_names.h"
#include "report/report_fonts.h"
#include "report/report_layout.h"

#include <QFileInfo>

namespace dv {

namespace {

// The record fields of the report's rows.
const QString kLineText = QStringLiteral("text");
const QString kSheet = QStringLiteral("sheet");

constexpr qreal kPointSize = 12;
constexpr int kTabStop = 8;
// The columns a portrait sheet holds in the 12-point face (7.2 points each) between
// its side margins.
constexpr int kPortraitColumns = 80;
constexpr int kLandscapeColumns = 105;

QString withoutTrailingBlanks(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

QString tabsExpanded(const QString& line)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString out;
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(kTabStop - out.size() % kTabStop, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

} // namespace

QString hostReportFilter()
{
    return QStringLiteral("ZEB Host Reports (dvreports.*)");
}

HostReportText readHostReport(const QString& path)
{
    const HostFileContents contents = readHostFile(path);
    if (!contents.readWhole())
        throw Error(QStringLiteral("The host report %1 could not be read: %2.").arg(path, contents.problem));

    HostReportText text;
    int sheet = 0;
    QStringList lines = QString::fromLatin1(contents.bytes).split(QLatin1Char('\n'));
    // The line ending of the last line leaves an empty piece behind it, which is no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : std::as_const(lines)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A form feed ends the sheet; what follows it on the line begins the next one.
        const QStringList pieces = line.split(QLatin1Char('\f'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                ++sheet;
            // A form feed at the start or end of a line only turns the page.
            if (pieces.size() > 1 && pieces[i].isEmpty() && (i == 0 || i == pieces.size() - 1))
                continue;
            text.lines.append(withoutTrailingBlanks(tabsExpanded(pieces[i])));
            text.sheets.append(sheet);
        }
    }
    return text;
}

report::Report hostReport(const QString& name, const HostReportText& text)
{
    report::Report r;
    r.name = QFileInfo(name).fileName();
    r.printWhenEmpty = false;
    // A fifth of an inch at the sides: an 80-column report fits a portrait sheet, with
    // room to spare for the printer's rounding.
    r.page.margins = report::Margins::inches(0.2, 0.5, 0.2, 0.5);
    qsizetype widest = 0;
    for (const QString& line : text.lines)
        widest = qMax(widest, line.size());
    const bool landscape = widest > kPortraitColumns;
    if (landscape)
        r.page.orientation = report::Orientation::Landscape;
    const int columns = landscape ? kLandscapeColumns : kPortraitColumns;

    // Each line is one printed line, cut by columns (never by the width the screen
    // measures, which rounds glyphs up): a line wider than the sheet continues below.
    QList<QVariantMap> rows;
    rows.reserve(text.lines.size());
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const QString& line = text.lines[i];
        for (qsizetype from = 0; from == 0 || from < line.size(); from += columns)
            rows.append({{kLineText, line.mid(from, columns)}, {kSheet, text.sheets.value(i)}});
    }
    r.rows = std::make_shared<report::RowList>(std::move(rows));

    const QFont font = report::monoFont(kPointSize);
    r.addGroup(kSheet).newPage = true;
    const qreal lineHeight = report::wrappedTextHeight(QStringLiteral("X"), font, r.width());
    r.addDetail(lineHeight).add(report::Item::field(kLineText).at(0, 0, r.width(), lineHeight).font(font));
    return r;
}

} // namespace dv
