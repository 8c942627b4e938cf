#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

struct AppContext;
class DataModule;
class ScreenConventions;

// Dealer Shipping Detail: one dealer group (the data module's current group) with
// its dealer, order number, description, status and print date. "&Printed" marks
// the group printed or not ("&Save"/"&Cancel"); "Chg. Dealer" moves it to another
// dealer (and then closes this dialog too); "Returned" takes back what the dealer
// still holds, after the supervisor password and a confirmation. Opened modal:
//   DealerShippingDetailDialog(ctx, this).exec();
class DealerShippingDetailDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks for the supervisor password over the given window; true when given.
    using PasswordPrompt = std::function<bool(QWidget* parent)>;

    explicit DealerShippingDetailDialog(AppContext& ctx, QWidget* parent = nullptr);

    // The password dialog by default; tests answer in its place.
    void setPasswordPrompt(PasswordPrompt prompt) { m_askPassword = std::move(prompt); }

    QCheckBox* printedBox() const { return m_printed; }
    // The text shown for the field of that caption ("Dealer", "Status", ...).
    QString shown(const QString& caption) const;

    // The buttons' commands.
    void changeDealer();
    void returned();

private:
    QLineEdit* addField(QGridLayout* grid, const QString& caption, int characters);
    // Shows the group as it is stored now.
    void load();
    // Enables the controls by the group's status and print flag.
    void applyRules();
    bool savePrinted();

    AppContext& m_ctx;
    DataModule& m_dm;
    PasswordPrompt m_askPassword;
    int m_groupId = 0;
    QString m_groupStatus;
    bool m_storedPrint = false;
    QList<QLineEdit*> m_fields;
    QCheckBox* m_printed = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_changeDealer = nullptr;
    QPushButton* m_returned = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
    ScreenConventions* m_conventions = nullptr;
};

} // namespace dv
