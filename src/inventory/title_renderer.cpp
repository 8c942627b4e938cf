#include "inventory/title_renderer.h"

#include "core/errors.h"
#include "report/report_fonts.h"

#include <QFile>

namespace dv {

using namespace report;

namespace {

constexpr int kTextColumns = 79;
// Room a line's text is drawn in: a little more than a 12-point line needs, so
// that no glyph is clipped; lines closer than that simply overlap their boxes.
constexpr qreal kLineBoxHeight = 16;

// Where the print head stands while a title file is laid out.
class PrintHead
{
public:
    explicit PrintHead(Document& document) : m_document(document), m_setup(document.setup) {}

    void printLine(const TitleLine& line)
    {
        const QChar control = line.control;
        if (control == QLatin1Char('1')) {
            newPage();
        } else {
            if (control == QLatin1Char('2'))
                m_reduced = true;
            const int skipped = control == QLatin1Char('0') ? 1 : control == QLatin1Char('-') ? 2 : 0;
            advance(skipped + 1);
        }
        if (line.text.isEmpty())
            return;
        const bool ocr = control == QLatin1Char('3');
        const qreal top = m_y - (m_reduced ? title_spacing::reducedRaise : 0);
        const QRectF box(m_setup.margins.left, top, m_setup.paperSize().width() - m_setup.margins.left,
                         kLineBoxHeight);
        m_document.pages.last().addText(box, line.text, ocr ? m_ocrFont : m_normalFont);
    }

private:
    qreal lineAdvance() const
    {
        return m_reduced ? title_spacing::reducedAdvance : title_spacing::normalAdvance;
    }
    // Moves down `lines` lines; a line that would not fit on the sheet starts a new page.
    void advance(int lines)
    {
        if (!m_started) {
            startPage();
            lines -= 1;
        }
        m_y += lines * lineAdvance();
        if (m_y + lineAdvance() > m_setup.paperSize().height())
            startPage();
    }
    // A "1": a new page. On the very first line it is the first page: no empty
    // page comes before it.
    void newPage()
    {
        m_reduced = false;
        startPage();
    }
    void startPage()
    {
        m_document.pages.append(Page());
        m_started = true;
        m_y = m_setup.margins.top;
    }

    Document& m_document;
    const PageSetup m_setup;
    const QFont m_normalFont = monoFont(12, true);
    const QFont m_ocrFont = ocrFont(12);
    bool m_started = false;
    bool m_reduced = false;
    qreal m_y = 0; // the top of the current line
};

QString stripTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

} // namespace

QList<TitleLine> parseTitleFile(const QByteArray& contents)
{
    QList<TitleLine> lines;
    QList<QByteArray> raw = contents.split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast(); // the line break that ends the last line
    lines.reserve(raw.size());
    for (QByteArray& line : raw) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = QString::fromLatin1(line);
        if (text.isEmpty())
            lines.append({QLatin1Char(' '), QString()});
        else
            lines.append({text.at(0), stripTrailingBlanks(text.mid(1, kTextColumns))});
    }
    return lines;
}

QByteArray readTitleFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Missing Title File: ") + path);
    return file.readAll();
}

PageSetup titlePageSetup()
{
    PageSetup setup;
    setup.paper = Paper::Legal;
    setup.orientation = Orientation::Portrait;
    setup.margins = Margins::inches(0.813, 0.5, 0.775, 0);
    return setup;
}

Document renderTitleFile(const QList<TitleLine>& lines, const QString& name)
{
    Document document;
    document.name = name;
    document.setup = titlePageSetup();
    PrintHead head(document);
    for (const TitleLine& line : lines)
        head.printLine(line);
    return document;
}

} // namespace dv
