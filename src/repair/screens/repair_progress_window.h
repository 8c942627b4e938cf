#pragma once

#include "repair/table_repair.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QProgressBar;

namespace dv {

// The small window showing a verify ("TUtility Verify") or a table rebuild ("TUtility
// Rebuild") going through its stages: one bar per stage and a status line.
class RepairProgressWindow : public QDialog
{
    Q_OBJECT

public:
    static RepairProgressWindow* forVerify(QWidget* parent);
    static RepairProgressWindow* forRebuild(QWidget* parent);

    // Moves the stage's bar and repaints at once (the work runs on this thread).
    void showProgress(const RepairProgress& progress);
    QProgressBar* bar(RepairStage stage) const { return m_bars.value(stage); }
    QString status() const;

private:
    RepairProgressWindow(const QString& title, const QList<RepairStage>& stages, QWidget* parent);

    QHash<RepairStage, QProgressBar*> m_bars;
    QLabel* m_indexCounter = nullptr;
    QLabel* m_status;
};

} // namespace dv
