/*
 * Runs the program's single help window: a Contents tab and a Search tab on the left, a text
 * browser showing the chosen page on the right. The free functions all go through helpWindow(),
 * which makes the window when none exists, then showPage() sets the browser source. List items
 * carry their page URL in Qt::UserRole, and clicking or activating one in either list shows that
 * page. Typing in the search box refills the Search list from HelpLibrary::search on each change.
 */
#include "shell/help_window.h"

#include "shell/command_connection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace dv {

namespace {

QListWidgetItem* pageItem(const HelpLibrary::Page& page)
{
    auto* item = new QListWidgetItem(page.title);
    // The open lambda in the constructor reads this URL back from Qt::UserRole.
    item->setData(Qt::UserRole, HelpLibrary::urlForPage(page.name));
    return item;
}

} // namespace

HelpWindow* helpWindow()
{
    // The QPointer goes null once the window deletes itself on Close, so the next call makes a new
    // one.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow;
    return window;
}

void showHelpPage(const QUrl& page)
{
    HelpWindow* window = helpWindow();
    // The page is set before show(), and an already open window is raised and activated rather
    // than duplicated.
    window->showPage(page);
    window->show();
    window->raise();
    window->activateWindow();
}

void showHelpTopic(int topic)
{
    showHelpPage(HelpLibrary::urlForTopic(topic));
}
void showHelpContents()
{
    showHelpPage(HelpLibrary::contentsUrl());
}
void showHowToUseHelp()
{
    showHelpPage(HelpLibrary::howToUseUrl());
}

void showHelpSearch()
{
    // The contents page loads first, so the browser is not blank while the Search tab is shown.
    showHelpContents();
    helpWindow()->showSearch();
}

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_tabs(new QTabWidget), m_contents(new QListWidget),
      m_searchBox(new QLineEdit), m_results(new QListWidget), m_browser(new QTextBrowser)
{
    setWindowTitle(QStringLiteral("DV Tagdesk Help"));
    // Close deletes the window, and with it its HelpLibrary.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(860, 600);

    for (const HelpLibrary::Page& page : m_library.pages())
        m_contents->addItem(pageItem(page));

    auto* searchTab = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchTab);
    searchLayout->addWidget(new QLabel(QStringLiteral("Type the words to find:")));
    searchLayout->addWidget(m_searchBox);
    searchLayout->addWidget(m_results);
    // Tab order matters: showSearch() and the Contents button pick tabs by index, 0 for Contents
    // and 1 for Search.
    m_tabs->addTab(m_contents, QStringLiteral("Contents"));
    m_tabs->addTab(searchTab, QStringLiteral("Search"));

    auto* contentsButton = new QPushButton(QStringLiteral("&Contents"));
    auto* backButton = new QPushButton(QStringLiteral("&Back"));
    auto* howToButton = new QPushButton(QStringLiteral("&How to Use Help"));
    auto* closeButton = new QPushButton(QStringLiteral("C&lose"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {contentsButton, backButton, howToButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // The browser, index 1, takes any extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 620});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    const auto open = [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toUrl()); };
    connectCommand(m_contents, &QListWidget::itemActivated, this, open);
    // Both signals are connected, so a single click opens a page as well as Enter or a double
    // click.
    connectCommand(m_contents, &QListWidget::itemClicked, this, open);
    connectCommand(m_results, &QListWidget::itemActivated, this, open);
    connectCommand(m_results, &QListWidget::itemClicked, this, open);
    connectCommand(m_searchBox, &QLineEdit::textChanged, this, &HelpWindow::runSearch);
    connectCommand(contentsButton, &QPushButton::clicked, this, [this] {
        m_tabs->setCurrentIndex(0);
        showPage(HelpLibrary::contentsUrl());
    });
    // Back walks the browser's own history, which each setSource call extends.
    connectCommand(backButton, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connectCommand(howToButton, &QPushButton::clicked, this,
                   [this] { showPage(HelpLibrary::howToUseUrl()); });
    connectCommand(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void HelpWindow::showPage(const QUrl& page)
{
    m_browser->setSource(page);
}

QUrl HelpWindow::currentPage() const
{
    return m_browser->source();
}

void HelpWindow::showSearch()
{
    m_tabs->setCurrentIndex(1);
    m_searchBox->setFocus();
}

void HelpWindow::runSearch()
{
    // Results are rebuilt from scratch on every keystroke, so stale matches never stay.
    m_results->clear();
    for (const HelpLibrary::Page& page : m_library.search(m_searchBox->text()))
        m_results->addItem(pageItem(page));
}

} // namespace dv
