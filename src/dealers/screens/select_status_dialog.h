#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace dv {

struct AppContext;

// Select status: the clerk picks the status to give the chosen items of a dealer
// group (On hand, Missing, Damaged, Returned, Transmitted). Nothing is chosen at
// opening, and Cancel is the default button, so Enter alone changes nothing.
class SelectStatusDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SelectStatusDialog(AppContext& ctx, QWidget* parent = nullptr);

    // The chosen status letter; empty while none is chosen.
    QString newStatus() const;
    // Chooses the status of that caption, as a click on it does.
    void choose(const QString& caption);

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QList<QRadioButton*> m_choices;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
