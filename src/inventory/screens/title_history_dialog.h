#pragma once

#include "inventory/screens/history_dialog_parts.h"
#include "report/screens/report_printer.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace dv {

struct AppContext;
class ViewGrid;

// Title History: the history rows of the current title form, oldest first, its
// status in the "&Status" box, which a supervisor may change (the password is asked
// on entering the box; the change is saved as the dialog closes), and the printed
// history report. The caller sets the caption, which is also the report's title.
class TitleHistoryDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks for the supervisor password over the given window; true when given.
    using PasswordPrompt = std::function<bool(QWidget* parent)>;

    TitleHistoryDialog(AppContext& ctx, const QString& caption, QWidget* parent = nullptr);

    static constexpr int helpTopic = 470;

    // The password dialog by default; tests answer in its place.
    void setPasswordPrompt(PasswordPrompt prompt) { m_askPassword = std::move(prompt); }
    ViewGrid* grid() const { return m_grid; }
    QComboBox* statusBox() const { return m_statusBox; }
    // Where Print sends the report (tests replace the printer check and the PDF path).
    ReportPrinter& printer() { return m_printer; }
    // Prints the history report at once.
    void print();

    // Closing saves a status picked in the box that differs from the form's old one.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True once the supervisor gave the password; otherwise asks, and on refusal
    // moves the focus on.
    bool unlockStatus();

    AppContext& m_ctx;
    ReportPrinter m_printer;
    PasswordPrompt m_askPassword;
    int m_detailId = 0;
    QString m_oldStatus;
    bool m_unlocked = false;
    bool m_asking = false;
    ViewGrid* m_grid = nullptr;
    QComboBox* m_statusBox = nullptr;
    HistoryDialogParts m_parts;
};

// Shows the history of the current title form (TitleHistoryDialog), or "No History
// Available for <serial>" when it has none. Nothing without a current form.
void showCurrentTitleHistory(AppContext& ctx, QWidget* parent);

} // namespace dv
