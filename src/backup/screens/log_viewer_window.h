#pragma once

#include "backup/log_lines_model.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace dv {

class Prompter;

// A log file shown read-only, line by line as the view needs them (a log of any
// size opens at once). "E&xit" is the default button; "&Clear Log" asks first and
// closes the window with ClearAsked, after which the caller deletes the file. The
// file is held open while the window shows, and released when it hides.
class LogViewerWindow : public QDialog
{
    Q_OBJECT

public:
    enum Result { Closed = QDialog::Rejected, ClearAsked = QDialog::Accepted };

    LogViewerWindow(const QString& title, const QString& path, Prompter& prompter, QWidget* parent = nullptr);

    QTableView* view() const { return m_view; }
    QPushButton* exitButton() const { return m_exit; }
    QPushButton* clearButton() const { return m_clear; }
    const LogLinesModel& lines() const { return m_lines; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void askToClear();
    void fitColumnToLines();

    QString m_title;
    QString m_path;
    Prompter& m_prompter;
    LogLinesModel m_lines;
    QTableView* m_view = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_clear = nullptr;
};

} // namespace dv
