#pragma once

#include "core/help_library.h"

#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace dv {

// Opens the help window (one for the program) at a help topic number; a number
// without a page of its own opens the contents. Every screen's F1 and "&Help" use it.
void showHelpTopic(int topic);
void showHelpPage(const QUrl& page);
void showHelpContents();
void showHelpSearch();
void showHowToUseHelp();
// The window, made on first use; tests look at it.
class HelpWindow;
HelpWindow* helpWindow();

// The help pages with a Contents list, a Search over the pages and the page itself.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void showPage(const QUrl& page);
    void showSearch();
    QUrl currentPage() const;
    const HelpLibrary& library() const { return m_library; }

private:
    void runSearch();

    HelpLibrary m_library;
    QTabWidget* m_tabs;
    QListWidget* m_contents;
    QLineEdit* m_searchBox;
    QListWidget* m_results;
    QTextBrowser* m_browser;
};

} // namespace dv
