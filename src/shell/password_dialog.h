#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

class AccessCode;
class Prompter;
class IniFile;
class PasswordAttempts;

// "Password Entry": a user ID and the day's access code. The right code makes the
// typed user ID the signed-in clerk and closes with OK; a wrong one says so and
// stays open. After three wrong codes in this run of the program each further try
// must wait (PasswordAttempts); a try within the wait is refused unchecked.
class PasswordDialog : public QDialog
{
    Q_OBJECT

public:
    PasswordDialog(IniFile& config, AccessCode& accessCode, PasswordAttempts& attempts, Prompter& prompter,
                   QWidget* parent = nullptr);

    QLineEdit* userIdBox() const { return m_userId; }
    QLineEdit* passwordBox() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }

    static QString invalidPasswordText()
    {
        return QStringLiteral("Invalid password, please contact ZEB Customer Support.");
    }
    static QString waitText(qint64 seconds)
    {
        return QStringLiteral("Too many wrong passwords. Please wait %1 seconds and try again.").arg(seconds);
    }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateOk();
    void confirm();

    IniFile& m_config;
    AccessCode& m_accessCode;
    PasswordAttempts& m_attempts;
    Prompter& m_prompter;
    QLineEdit* m_userId;
    QLineEdit* m_password;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QLabel* m_status;
};

} // namespace dv

namespace dv {

struct AppContext;

// Shows the password dialog over `parent`; true when it closed with OK (the typed
// user ID is then the signed-in clerk). Every command guarded by the day's access
// code asks through here.
bool askForPassword(AppContext& ctx, QWidget* parent);

} // namespace dv
