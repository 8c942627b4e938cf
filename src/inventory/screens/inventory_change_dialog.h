#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace dv {

struct AppContext;

// Inventory Change: the clerk picks the status ("Available", "On-Hand" or
// "Shipped") to give the selected vault items. OK, the default button, once a
// status is chosen.
class InventoryChangeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InventoryChangeDialog(AppContext& ctx, QWidget* parent = nullptr);

    static constexpr int helpTopic = 3050;

    // The chosen status letter ("A", "S" or "G"); empty while none is chosen.
    QString newStatus() const;
    // Chooses the status of that caption, as a click on it does.
    void choose(const QString& caption);

private:
    QList<QRadioButton*> m_choices;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
