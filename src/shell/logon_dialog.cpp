/*
 * Asks a clerk for a user ID at sign-in. The field accepts only logon characters in upper case, up
 * to 8, and each edit re-runs updateLogon, which enables Logon only when
 * UserIdValidator::isConfirmable accepts the text. The caller reads userId() after accept.
 */
#include "shell/logon_dialog.h"

#include "core/user_id_validator.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/screen_conventions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

LogonDialog::LogonDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_userId(new QLineEdit),
      m_cancel(makeButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel user logon"))),
      m_logon(makeButton(QStringLiteral("&Logon"), QStringLiteral("Logon this user"))),
      m_status(makeStatusLine(QStringLiteral("Enter your user logon ID")))
{
    setWindowTitle(QStringLiteral("User Logon"));
    removeBorderIcons(this);

    // true limits the field to logon characters: A-Z, 0-9, "#" and "&".
    entry::clerkId(m_userId, true);
    m_userId->setStatusTip(QStringLiteral("Enter user ID"));
    m_userId->setToolTip(QStringLiteral("Enter user ID"));
    m_userId->setMinimumWidth(120);

    auto* label = new QLabel(QStringLiteral("User ID:"));
    label->setBuddy(m_userId);
    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_userId, 1);

    layOutDialog(this, field, {m_cancel, m_logon}, m_status);

    auto* conventions = new ScreenConventions(this, prompter, ScreenConventions::Kind::Dialog);
    // Enter does not move focus, so it reaches the dialog's default button.
    conventions->setEnterMovesFocus(false);
    conventions->setStatusLine(m_status);
    conventions->setHelpTopic(1230);

    connectCommand(m_userId, &QLineEdit::textChanged, this, &LogonDialog::updateLogon);
    connectCommand(m_logon, &QPushButton::clicked, this, &QDialog::accept);
    connectCommand(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called once here so the buttons match the empty field before the dialog is first shown.
    updateLogon();
    // Fixed size, never narrower than 300 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

QString LogonDialog::userId() const
{
    return m_userId->text();
}

void LogonDialog::updateLogon()
{
    const bool confirmable = UserIdValidator::isConfirmable(m_userId->text());
    m_logon->setEnabled(confirmable);
    // While the ID cannot be confirmed, Cancel is the default, so Enter cancels rather than
    // logging on.
    m_logon->setDefault(confirmable);
    m_cancel->setDefault(!confirmable);
}

} // namespace dv
