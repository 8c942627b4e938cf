/*
 * Builds the help index from the compiled-in resources. The constructor reads every .html page
 * once, keeps its name, title and tag-stripped body text, and orders the pages. The static URL
 * functions only build qrc addresses, and search filters the stored pages.
 */
#include "core/help_library.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Defined outside namespace dv, where Q_INIT_RESOURCE must be used; the function-local static
// registers the resources once, however often this is called.
static void initHelpResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    Q_UNUSED(done);
}

namespace dv {

namespace {
const QString kFolder = QStringLiteral(":/help/");

QString between(const QString& html, const QString& open, const QString& close)
{
    const qsizetype from = html.indexOf(open, 0, Qt::CaseInsensitive);
    // When the opening tag is missing, the result is empty whatever `to` holds.
    const qsizetype to = html.indexOf(close, from, Qt::CaseInsensitive);
    return from < 0 || to < 0 ? QString() : html.mid(from + open.size(), to - from - open.size());
}

QString plainText(const QString& html)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = between(html, QStringLiteral("<body>"), QStringLiteral("</body>"));
    // Each tag becomes a space so that words on either side stay apart; simplified then collapses
    // the runs, e.g. "<p>Stock</p><p>Count</p>" gives "Stock Count".
    text.replace(tags, QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}
} // namespace

HelpLibrary::HelpLibrary()
{
    initHelpResources();
    const QStringList names = QDir(kFolder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(kFolder + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        m_pages.append({name, between(html, QStringLiteral("<title>"), QStringLiteral("</title>")).trimmed(),
                        plainText(html)});
    }
    // The contents first, then the topics by number, then the other pages.
    const auto rank = [](const Page& page) {
        if (page.name == contentsUrl().fileName())
            return 0;
        // Names such as "1230.html" rank 1; stable_sort keeps entryList's name order within each
        // rank.
        return page.name.front().isDigit() ? 1 : 2;
    };
    std::stable_sort(m_pages.begin(), m_pages.end(),
                     [&rank](const Page& a, const Page& b) { return rank(a) < rank(b); });
}

QUrl HelpLibrary::urlForPage(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/help/") + name);
}
QUrl HelpLibrary::contentsUrl()
{
    return urlForPage(QStringLiteral("contents.html"));
}
QUrl HelpLibrary::howToUseUrl()
{
    return urlForPage(QStringLiteral("howto.html"));
}

QUrl HelpLibrary::urlForTopic(int topic)
{
    initHelpResources();
    const QString name = QString::number(topic) + QStringLiteral(".html");
    // An unknown number falls back to the contents page, e.g. topic 9999 when there is no
    // 9999.html.
    return QFile::exists(kFolder + name) ? urlForPage(name) : contentsUrl();
}

QList<HelpLibrary::Page> HelpLibrary::search(const QString& words) const
{
    const QStringList wanted = words.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<Page> found;
    if (wanted.isEmpty())
        return found;
    for (const Page& page : m_pages) {
        const QString haystack = page.title + QLatin1Char(' ') + page.text;
        // Every word must occur as a substring somewhere in the title or text, so "stock" matches
        // "Stocktake".
        const bool all = std::all_of(wanted.cbegin(), wanted.cend(), [&](const QString& word) {
            return haystack.contains(word, Qt::CaseInsensitive);
        });
        if (all)
            found.append(page);
    }
    return found;
}

} // namespace dv
