#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

struct AppContext;
class DealerChoice;
class ScreenConventions;

// Change Dealer: moves a dealer group, with the items its dealer holds, to the
// dealer picked under "Change dealer to" ("&Save", after a confirmation). The
// group's order line keeps the dealer who ordered. Opened modal by Dealer
// Shipping Detail, which closes too once the dealer was changed.
class ChangeDealerDialog : public QDialog
{
    Q_OBJECT

public:
    ChangeDealerDialog(AppContext& ctx, int groupId, QWidget* parent = nullptr);

    DealerChoice* newDealerChoice() const { return m_newDealer; }
    QLineEdit* currentDealerField() const { return m_currentDealer; }
    // True once the group was moved to another dealer.
    bool dealerChanged() const { return m_changed; }

private:
    bool save();

    AppContext& m_ctx;
    int m_groupId;
    bool m_changed = false;
    QLineEdit* m_currentDealer = nullptr;
    DealerChoice* m_newDealer = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
