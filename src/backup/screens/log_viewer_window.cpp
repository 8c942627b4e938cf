/*
 * Shows one log file in a read-only, single-column table backed by LogLinesModel. The model opens
 * the file when the window shows and closes it when the window hides. Each time the model inserts
 * rows, the column is widened to the longest line seen so far, so the horizontal scroll bar
 * reaches the end of long lines. Clear asks for confirmation and ends the dialog with ClearAsked;
 * the window itself never touches the file on disk.
 */
#include "backup/screens/log_viewer_window.h"

#include "core/error_handler.h"
#include "core/prompter.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

namespace {

constexpr int helpTopic = 70;

QFont logFont()
{
    // A fixed-pitch font gives every character the same width, which fitColumnToLines relies on
    // when it multiplies a character count by the width of 'M'.
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QTableView* makeLinesView(QAbstractItemModel* model)
{
    auto* view = new QTableView;
    view->setFont(logFont());
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // Every line is one text line high: no row is ever measured, whatever the count.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 2);
    // The one column's width is set only by fitColumnToLines, never by the header measuring its
    // contents.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

} // namespace

LogViewerWindow::LogViewerWindow(const QString& title, const QString& path, Prompter& prompter,
                                 QWidget* parent)
    : QDialog(parent, Qt::Tool), m_title(title.left(30)), m_path(path), m_prompter(prompter)
{
    setWindowTitle(m_title);
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_clear =
        makeButton(QStringLiteral("&Clear Log"), QStringLiteral("Delete log information and close window"));
    // Enter closes the window; it never deletes a log.
    m_exit->setDefault(true);
    m_view = makeLinesView(&m_lines);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_exit);
    bar->addWidget(m_clear);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);

    ScreenConventions::adopt(this, prompter, ScreenConventions::Kind::Dialog, {.exit = m_exit}, nullptr,
                             helpTopic, nullptr);
    connectCommand(m_clear, &QPushButton::clicked, this, &LogViewerWindow::askToClear);
    connectCommand(&m_lines, &LogLinesModel::rowsInserted, this, &LogViewerWindow::fitColumnToLines);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is at most 760 by 520 pixels, shrunk by the 34- and 4-pixel offsets it is moved
    // by, so it stays inside the primary screen's available area.
    resize(std::min(760, screen.width() - 34), std::min(520, screen.height() - 4));
    move(screen.topLeft() + QPoint(34, 4));
}

void LogViewerWindow::showEvent(QShowEvent* event)
{
    // The file opens only on a show after construction or after a hide. The open runs through
    // reportFailures, and the column is fitted whether or not it succeeded.
    if (!m_lines.isOpen())
        reportFailures([this] { m_lines.open(m_path); });
    fitColumnToLines();
    QDialog::showEvent(event);
}

void LogViewerWindow::hideEvent(QHideEvent* event)
{
    // Closing on hide releases the file so that viewLog can delete it after exec returns; a later
    // show reopens it.
    m_lines.close();
    QDialog::hideEvent(event);
}

void LogViewerWindow::fitColumnToLines()
{
    // Example: with 'M' 7 pixels wide and a longest line of 118 characters, chars is 120 and the
    // column becomes 840 pixels, or the viewport width when that is wider. The 4000-character cap
    // bounds the width for very long lines.
    const int charWidth = m_view->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    const qint64 chars = std::min<qint64>(m_lines.longestLine() + 2, 4000);
    m_view->setColumnWidth(0, std::max(m_view->viewport()->width(), int(chars) * charWidth));
}

void LogViewerWindow::askToClear()
{
    // Declining leaves the window open; only Yes ends it, with ClearAsked.
    if (m_prompter.confirmYes(QStringLiteral("Delete all information in the %1?").arg(m_title)))
        done(ClearAsked);
}

} // namespace dv
