#pragma once

#include "inventory/sequence_control.h"

#include <QDialog>
#include <QSet>

class QLabel;
class QPushButton;
class QTableWidget;

namespace dv {

struct AppContext;

// Sequence & Voids: after a print run the clerk enters the batches of forms printed
// (first and last title number of each) and the forms voided, until they balance
// with the number of titles printed; OK then marks the forms and the file printed,
// in one transaction. No close box; Escape presses Help; closing by any other way
// is allowed only once the entries balance (and then applies them as OK does).
class SequenceAndVoidsDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int batchRows = 10;
    static constexpr int voidRows = 100;
    static constexpr int helpTopic = 1255;

    // `forms`: the available forms; the first batch row is filled with `firstBatch`.
    SequenceAndVoidsDialog(AppContext& ctx, QList<TitleForm> forms, int printedCount,
                           const TitleBatch& firstBatch, PrintedTitleFile file, QWidget* parent = nullptr);

    QTableWidget* batchGrid() const { return m_batches; }
    QTableWidget* voidsGrid() const { return m_voids; }
    QPushButton* okButton() const { return m_ok; }
    QList<TitleBatch> batches() const;
    QStringList voids() const;
    // True once the run was applied, or refused because another computer overtook it.
    bool done() const { return m_done; }

    // OK: checks every entry and the balance; when they hold, applies the run and
    // closes. False (and the dialog stays open) when refused.
    bool applyEntries();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* makeGrid(int rows, const QStringList& headings, const QString& hint);
    QString cellText(const QTableWidget* grid, int row, int column) const;
    QString cellRefusal(const QTableWidget* grid, int row, int column) const;
    // Refuses the cell the clerk left when it holds no available form: back to it.
    void cellLeft(QTableWidget* grid, int row, int column);
    // Enter in a grid: the cell is checked, then the focus moves on by the grid's rules.
    void moveOn(QTableWidget* grid);
    void showCount(int row);

    AppContext& m_ctx;
    QList<TitleForm> m_forms;
    QSet<QString> m_serials;
    int m_printedCount;
    PrintedTitleFile m_file;
    bool m_done = false;
    bool m_returning = false;
    QTableWidget* m_batches = nullptr;
    QTableWidget* m_voids = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_help = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
