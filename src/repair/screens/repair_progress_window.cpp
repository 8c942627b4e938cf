/*
 * Builds a tool window with one 0–100 bar per repair stage, in the order given, plus a status
 * line, and moves them as RepairProgress reports arrive. The two factory functions choose the
 * stages: five for a verify, Data and Pack for a rebuild. The secondary-index row also carries an
 * item counter.
 */
#include "repair/screens/repair_progress_window.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace dv {

namespace {

QString caption(RepairStage stage)
{
    switch (stage) {
    case RepairStage::Header:
        return QStringLiteral("Header");
    case RepairStage::Index:
        return QStringLiteral("Index");
    case RepairStage::Data:
        return QStringLiteral("Data");
    case RepairStage::SecondaryIndex:
        return QStringLiteral("Secondary Index");
    case RepairStage::Integrity:
        return QStringLiteral("Integrity");
    case RepairStage::Pack:
        return QStringLiteral("Pack");
    }
    // Reached only for a value outside the listed stages, which then gets an empty caption.
    return {};
}

} // namespace

RepairProgressWindow::RepairProgressWindow(const QString& title, const QList<RepairStage>& stages,
                                           QWidget* parent)
    : QDialog(parent, Qt::Tool), m_status(new QLabel(this))
{
    setWindowTitle(title);
    auto* form = new QFormLayout(this);
    for (RepairStage stage : stages) {
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 100);
        bar->setValue(0);
        m_bars.insert(stage, bar);
        // Only the secondary-index row gets the counter label beside its bar.
        if (stage != RepairStage::SecondaryIndex) {
            form->addRow(caption(stage), bar);
            continue;
        }
        m_indexCounter = new QLabel(this);
        auto* row = new QHBoxLayout;
        row->addWidget(bar, 1);
        row->addWidget(m_indexCounter);
        form->addRow(caption(stage), row);
    }
    form->addRow(m_status);
    setMinimumWidth(360);
}

RepairProgressWindow* RepairProgressWindow::forVerify(QWidget* parent)
{
    return new RepairProgressWindow(QStringLiteral("TUtility Verify"),
                                    {RepairStage::Header, RepairStage::Index, RepairStage::Data,
                                     RepairStage::SecondaryIndex, RepairStage::Integrity},
                                    parent);
}

RepairProgressWindow* RepairProgressWindow::forRebuild(QWidget* parent)
{
    return new RepairProgressWindow(QStringLiteral("TUtility Rebuild"),
                                    {RepairStage::Data, RepairStage::Pack}, parent);
}

void RepairProgressWindow::showProgress(const RepairProgress& progress)
{
    // A stage this window has no bar for, such as Pack in a verify window, is ignored.
    QProgressBar* bar = m_bars.value(progress.stage);
    if (!bar)
        return;
    // A total of zero or less is treated as one so the division holds, and done is capped at
    // total. For example, 30 of 120 gives 25, and 0 of 0 gives 0.
    const qint64 total = std::max<qint64>(progress.total, 1);
    bar->setValue(int(std::min<qint64>(progress.done, total) * 100 / total));
    // The counter shows the item in hand: one past done, but never past total. Done 4 of 10 reads
    // "5 of 10", and done 10 of 10 reads "10 of 10".
    if (progress.stage == RepairStage::SecondaryIndex && m_indexCounter)
        m_indexCounter->setText(
            QStringLiteral("%1 of %2").arg(std::min(progress.done + 1, progress.total)).arg(progress.total));
    m_status->setText(caption(progress.stage) +
                      QStringLiteral(": %1 of %2").arg(progress.done).arg(progress.total));
    // The blocking work holds this thread, so events are run here to repaint; user input is held
    // back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString RepairProgressWindow::status() const
{
    return m_status->text();
}

} // namespace dv
