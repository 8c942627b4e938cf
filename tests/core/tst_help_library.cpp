/*
 * Tests the two lookups of HelpLibrary. Topic numbers map to their HTML page, and unknown topics
 * fall back to the contents page. Search returns the pages that contain every word of a query,
 * regardless of case. It also checks that each listed page has a title.
 */
#include "core/help_library.h"

#include <QtTest>

using namespace dv;

class TestHelpLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void topicsOpenTheirPage_data();
    void topicsOpenTheirPage();
    void searchFindsPagesWithEveryWord_data();
    void searchFindsPagesWithEveryWord();
};

void TestHelpLibrary::topicsOpenTheirPage_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("page");
    QTest::newRow("main window and File") << 1230 << "1230.html";
    QTest::newRow("Inventory") << 1220 << "1220.html";
    // A topic number without a page of its own opens contents.html.
    QTest::newRow("a topic without a page") << 9999 << "contents.html";
}

void TestHelpLibrary::topicsOpenTheirPage()
{
    QFETCH(int, topic);
    QFETCH(QString, page);
    HelpLibrary library;
    QCOMPARE(library.urlForTopic(topic).fileName(), page);
}

void TestHelpLibrary::searchFindsPagesWithEveryWord_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("pages");
    // An upper-case query still matches, so search ignores case.
    QTest::newRow("one word, any case") << "INVALID" << QStringList{"password.html"};
    // Both words must be on a page for it to be listed.
    QTest::newRow("all words must appear") << "F12 logon" << QStringList{"1230.html"};
    QTest::newRow("a word nowhere") << "zeppelin" << QStringList{};
    // A query of only blanks finds nothing rather than every page.
    QTest::newRow("no words") << "  " << QStringList{};
}

void TestHelpLibrary::searchFindsPagesWithEveryWord()
{
    QFETCH(QString, words);
    QFETCH(QStringList, pages);
    HelpLibrary library;
    QStringList found;
    for (const HelpLibrary::Page& page : library.search(words))
        found << page.name;
    QCOMPARE(found, pages);
    // Every page has a title for the contents list.
    for (const HelpLibrary::Page& page : library.pages())
        QVERIFY2(!page.title.isEmpty(), qPrintable(page.name));
}

QTEST_MAIN(TestHelpLibrary)
#include "tst_help_library.moc"
