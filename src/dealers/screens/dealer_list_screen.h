#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace dv {

struct AppContext;
class ViewModel;

// Dealers: every dealer by name, and below it the contacts of the one chosen,
// both read-only; "&Edit/New" (or a double click on a dealer) opens Dealer Edit
// on it. Opened modal from the main menu:  DealerListScreen(ctx, this).exec();
class DealerListScreen : public QDialog
{
    Q_OBJECT

public:
    explicit DealerListScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~DealerListScreen() override;

    static constexpr int helpTopic = 200;

    QTableView* dealerGrid() const { return m_dealers; }
    QTableView* contactGrid() const { return m_contacts; }

private:
    void editDealer();

    AppContext& m_ctx;
    std::unique_ptr<ViewModel> m_dealerModel;
    QTableView* m_dealers = nullptr;
    QTableView* m_contacts = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
