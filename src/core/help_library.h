#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace dv {

// The help pages compiled into the program (resources/help): one page per help
// topic number ("1230.html"), a contents page, "How to Use Help" and pages of
// screens without a number of their own.
class HelpLibrary
{
public:
    struct Page
    {
        QString name;  // file name inside the help folder
        QString title; // the page's <title>
        QString text;  // the page as plain text, for searching
    };

    HelpLibrary();

    const QList<Page>& pages() const { return m_pages; }

    static QUrl contentsUrl();
    static QUrl howToUseUrl();
    // The page of a help topic number; the contents page for a number without a page.
    static QUrl urlForTopic(int topic);
    static QUrl urlForPage(const QString& name);

    // Pages whose text holds every word of `words` (case ignored), in page order.
    QList<Page> search(const QString& words) const;

private:
    QList<Page> m_pages;
};

} // namespace dv
