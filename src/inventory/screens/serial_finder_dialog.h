#pragma once

#include "inventory/serial_finder.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dv {

struct AppContext;
class MainWindow;
class ScreenConventions;
class SerialMatchModel;

// Find Serial: the clerk types or scans a serial (a scanner ends it with Enter) and
// sees every item and title form whose serial begins with it, with its template,
// series, status, place and last change. Enter or a double-click on a match shows
// its history; Show closes the finder and opens the window that lists the match
// (chosenMatch() names it). Down in the serial box goes to the matches.
class SerialFinderDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SerialFinderDialog(AppContext& ctx, QWidget* parent = nullptr);

    static QString helpPage() { return QStringLiteral("find_serial.html"); }

    QLineEdit* serialBox() const { return m_serial; }
    QTableView* grid() const { return m_grid; }
    QLabel* statusLine() const { return m_status; }
    const SerialMatchModel& matches() const { return *m_matches; }
    const SerialMatch& chosenMatch() const { return m_chosen; }

    // The buttons' commands.
    void find();
    void showHistory();
    void showMatch();

protected:
    // Down in the serial box goes to the matches.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The match of the grid's current row; none when the grid is empty.
    const SerialMatch* currentMatch() const;
    void updateButtons();

    AppContext& m_ctx;
    SerialMatchModel* m_matches = nullptr;
    SerialMatch m_chosen;
    QLineEdit* m_serial = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_history = nullptr;
    QPushButton* m_show = nullptr;
    QLabel* m_status = nullptr;
    ScreenConventions* m_conventions = nullptr;
};

// Opens Find Serial over the main window; after Show, opens the vault browser, the
// dealer inventory window or Title Inventory positioned on the chosen match.
void openSerialFinder(AppContext& ctx, MainWindow& main);

} // namespace dv
