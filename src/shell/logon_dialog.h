#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

class Prompter;

// "User Logon": asks for the user ID of the clerk who signs in (no password).
class LogonDialog : public QDialog
{
    Q_OBJECT

public:
    LogonDialog(Prompter& prompter, QWidget* parent = nullptr);

    QString userId() const;
    QLineEdit* userIdBox() const { return m_userId; }
    QPushButton* logonButton() const { return m_logon; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void updateLogon();

    QLineEdit* m_userId;
    QPushButton* m_cancel;
    QPushButton* m_logon;
    QLabel* m_status;
};

} // namespace dv
