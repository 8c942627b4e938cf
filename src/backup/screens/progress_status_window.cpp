/*
 * A progress dialog that is also a BackupProgress sink. The backup or restore job calls
 * fileStarted for each file and percentages as bytes move, and each call updates the labels and
 * the two bars and repaints at once. Because the job runs on the GUI thread, repaintNow has to
 * pump paint events itself. The read-back getters return what the widgets currently show.
 */
#include "backup/screens/progress_status_window.h"

#include "shell/screen_conventions.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace dv {

namespace {
constexpr int kHelpTopic = 7050;

QLabel* boxedLabel(QHBoxLayout* row, const QString& title)
{
    auto* box = new QGroupBox(title);
    auto* label = new QLabel;
    label->setMinimumWidth(130);
    (new QVBoxLayout(box))->addWidget(label);
    row->addWidget(box);
    return label;
}

QProgressBar* percentBar(QVBoxLayout* layout)
{
    auto* bar = new QProgressBar;
    // Both bars take whole percentages from 0 to 100, as passed to percentages().
    bar->setRange(0, 100);
    bar->setValue(0);
    layout->addWidget(bar);
    return bar;
}
} // namespace

ProgressStatusWindow::ProgressStatusWindow(Job job, const QString& archivePath, Prompter& prompter,
                                           QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption(job));
    auto* layout = new QVBoxLayout(this);
    m_archive = new QLabel(archivePath);
    layout->addWidget(m_archive);
    auto* row = new QHBoxLayout;
    m_fileName = boxedLabel(row, QStringLiteral("File"));
    m_size = boxedLabel(row, QStringLiteral("Size"));
    m_count = boxedLabel(row, QStringLiteral("Files"));
    layout->addLayout(row);
    m_fileBar = percentBar(layout);
    m_wholeBar = percentBar(layout);
    // Not closed by the clerk while the job runs; the job closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    (new ScreenConventions(this, prompter, ScreenConventions::Kind::Dialog))->setHelpTopic(kHelpTopic);
}

QString ProgressStatusWindow::caption(Job job)
{
    return job == Job::Backup ? QStringLiteral("Backup Progress Status")
                              : QStringLiteral("Restore Progress Status");
}

void ProgressStatusWindow::fileStarted(const QString& fileName, qint64 size, int number, int count)
{
    m_fileName->setText(fileName);
    // The free function is named with dv::, because inside the class the member sizeText() would
    // otherwise hide it.
    m_size->setText(dv::sizeText(size));
    m_count->setText(fileCountText(number, count));
    // The file bar restarts at zero for each new file; the whole-job bar keeps its value until the
    // next percentages call.
    m_fileBar->setValue(0);
    repaintNow();
}

void ProgressStatusWindow::percentages(int file, int whole)
{
    m_fileBar->setValue(file);
    m_wholeBar->setValue(whole);
    repaintNow();
}

void ProgressStatusWindow::repaintNow()
{
    // While the window is hidden, the widgets still take the new values, but no repaint or event
    // processing happens, so a job reporting to an unshown window never enters the event loop.
    if (!isVisible())
        return;
    // repaint paints immediately instead of queuing an update, which would not be handled while
    // the job holds the thread.
    repaint();
    // Paint events only: the clerk's input waits until the job has finished.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString ProgressStatusWindow::archivePathText() const
{
    return m_archive->text();
}

QString ProgressStatusWindow::fileNameText() const
{
    return m_fileName->text();
}

QString ProgressStatusWindow::sizeText() const
{
    return m_size->text();
}

QString ProgressStatusWindow::countText() const
{
    return m_count->text();
}

int ProgressStatusWindow::filePercent() const
{
    return m_fileBar->value();
}

int ProgressStatusWindow::wholePercent() const
{
    return m_wholeBar->value();
}

} // namespace dv
