#pragma once

#include <QDateTime>
#include <QDialog>

class QDateEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;

namespace dv {

struct AppContext;
struct PurgeRow;

// "Purge inventory": the cut-off date, "Execute", and side by side the series (left) and the
// groups (right) that the purge removes for the date shown.
class PurgeInventoryDialog : public QDialog
{
    Q_OBJECT

public:
    PurgeInventoryDialog(AppContext& ctx, QWidget* parent = nullptr);

    QDateEdit* dateBox() const { return m_date; }
    QTableWidget* seriesGrid() const { return m_series; }
    QTableWidget* groupsGrid() const { return m_groups; }
    QPushButton* executeButton() const { return m_execute; }
    // The moment purged before: the date shown, at the time of day the screen opened.
    QDateTime purgeDate() const;
    void execute();

private:
    void showListing();

    AppContext& m_ctx;
    QDateEdit* m_date;
    QPushButton* m_execute;
    QProgressBar* m_running;
    QTableWidget *m_series, *m_groups;
    QDateTime m_opened;
};

// "&Purge": asks, prepares (PurgeSession) and shows the purge screen.
void runPurgeCommand(AppContext& ctx, QWidget* parent);

} // namespace dv
