/*
 * Builds the archive-choice dialog: a wrapping list of archive names, where each item also carries
 * the archive's full path under a data role, with OK, Cancel and Help placed by the shared dialog
 * helpers. OK and a double-click both go through acceptChoice. It accepts only when a selected
 * item yields a path, so after an Accepted exec the caller can always read a non-empty chosenPath.
 * Cancel is handed to ScreenConventions as the exit button.
 */
#include "backup/screens/backup_report_selection.h"

#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

namespace {

constexpr int helpTopic = 7091;
// The item text is only the shown name; the path to open is stored under this role and read back
// by chosenPath.
constexpr int pathRole = Qt::UserRole;

QListWidget* makeChoiceList(const QList<ArchiveChoice>& choices)
{
    auto* list = new QListWidget;
    list->setStatusTip(QStringLiteral("Select date from the list"));
    // Names run down and then on into the next of four columns.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    // Each column is as wide as a sample archive name in the list's own font plus 16 pixels of
    // padding. Four such columns plus 8 pixels make the minimum width.
    const int columnWidth =
        list->fontMetrics().horizontalAdvance(QStringLiteral("AutoBackup20260115-2230")) + 16;
    list->setGridSize(QSize(columnWidth, list->fontMetrics().height() + 4));
    list->setMinimumSize(columnWidth * 4 + 8, list->fontMetrics().height() * 10);
    for (const ArchiveChoice& choice : choices) {
        auto* item = new QListWidgetItem(choice.shown, list);
        item->setData(pathRole, choice.path);
    }
    // The first row starts out current, so OK works without a click. On an empty list there is no
    // row, and chosenPath stays empty.
    list->setCurrentRow(0);
    return list;
}

} // namespace

BackupReportSelection::BackupReportSelection(const QList<ArchiveChoice>& choices, Prompter& prompter,
                                             QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Backup Report Selection"));
    removeBorderIcons(this);
    m_list = makeChoiceList(choices);
    m_ok = makeButton(QStringLiteral("&OK"), QStringLiteral("Accept file selection"));
    m_ok->setDefault(true);
    m_cancel = makeButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel operations"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Help topics"));
    QLabel* status = makeStatusLine(QString());
    auto* fields = new QVBoxLayout;
    fields->addWidget(m_list);
    layOutDialog(this, fields, {m_ok, m_cancel, m_help}, status);
    ScreenConventions::adopt(this, prompter, ScreenConventions::Kind::Dialog, {.exit = m_cancel}, status,
                             helpTopic, m_help);
    connectCommand(m_ok, &QPushButton::clicked, this, &BackupReportSelection::acceptChoice);
    connectCommand(m_list, &QListWidget::itemDoubleClicked, this, &BackupReportSelection::acceptChoice);
}

QString BackupReportSelection::chosenPath() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // Being the current item is not enough; the item must also be selected, because a current row
    // can be deselected. In that case no path is returned.
    return item && item->isSelected() ? item->data(pathRole).toString() : QString();
}

void BackupReportSelection::acceptChoice()
{
    // An empty path, from no selection or an empty list, rejects rather than accepts, so Accepted
    // always means a path is there.
    if (chosenPath().isEmpty())
        reject();
    else
        accept();
}

} // namespace dv
