/*
 * Asks for a user ID and an access code and checks the pair. The constructor builds the form and
 * wires both boxes so that OK is enabled only while both hold text; OK runs confirm. confirm
 * passes the pair to PasswordAttempts, which rules it right, wrong or too soon against the
 * AccessCode. A right pair stores the user ID in the configuration and accepts the dialog. Any
 * other outcome shows a message and clears the password for another try.
 */
#include "shell/password_dialog.h"

#include "core/access_code.h"
#include "core/config_keys.h"
#include "core/help_library.h"
#include "core/password_attempts.h"
#include "core/prompter.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/screen_conventions.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

namespace {

QLineEdit* makeBox(const QString& hint)
{
    auto* box = new QLineEdit;
    // Both the user ID box and the password box take at most eight characters.
    box->setMaxLength(8);
    box->setStatusTip(hint);
    box->setToolTip(hint);
    box->setMinimumWidth(120);
    return box;
}

} // namespace

PasswordDialog::PasswordDialog(IniFile& config, AccessCode& accessCode, PasswordAttempts& attempts,
                               Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_config(config), m_accessCode(accessCode), m_attempts(attempts), m_prompter(prompter),
      m_userId(makeBox(QStringLiteral("Enter your logon ID"))),
      m_password(makeBox(QStringLiteral("Enter ZEB password"))),
      m_ok(makeButton(QStringLiteral("&OK"), QStringLiteral("Process password"))),
      m_cancel(makeButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel operation"))),
      m_status(makeStatusLine(QStringLiteral("Enter your user ID and ZEB password")))
{
    setWindowTitle(QStringLiteral("Password Entry"));
    setStatusTip(QStringLiteral("Enter ZEB password"));

    entry::clerkId(m_userId, false);
    m_password->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "X".
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(int('X')));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User ID:"), m_userId);
    form->addRow(QStringLiteral("Password:"), m_password);

    layOutDialog(this, form, {m_ok, m_cancel}, m_status);

    auto* conventions = new ScreenConventions(this, prompter, ScreenConventions::Kind::Dialog);
    conventions->setStatusLine(m_status);
    conventions->setHelpPage(HelpLibrary::urlForPage(QStringLiteral("password.html")));

    connectCommand(m_userId, &QLineEdit::textChanged, this, &PasswordDialog::updateOk);
    connectCommand(m_password, &QLineEdit::textChanged, this, &PasswordDialog::updateOk);
    connectCommand(m_ok, &QPushButton::clicked, this, &PasswordDialog::confirm);
    connectCommand(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs once here, so OK starts disabled while both boxes are empty.
    updateOk();
    // The dialog is fixed at its layout's preferred size, widened to at least 320 pixels when the
    // hint is narrower.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void PasswordDialog::showEvent(QShowEvent* event)
{
    // Every showing starts with an empty password and the user ID last stored in the
    // configuration.
    m_password->clear();
    m_userId->setText(config_keys::userId(m_config));
    (m_userId->text().isEmpty() ? m_userId : m_password)->setFocus();
    QDialog::showEvent(event);
}

void PasswordDialog::updateOk()
{
    const bool complete = !m_userId->text().isEmpty() && !m_password->text().isEmpty();
    m_ok->setEnabled(complete);
    // OK is the default button only while both boxes hold text; the rest of the time it is
    // disabled.
    m_ok->setDefault(complete);
}

void PasswordDialog::confirm()
{
    switch (m_attempts.tryCode(m_accessCode, m_userId->text(), m_password->text())) {
    case PasswordAttempts::Outcome::Right:
        // Only a right code writes the typed user ID back to the configuration, so the next
        // showing starts with that ID filled in.
        config_keys::setUserId(m_config, m_userId->text());
        accept();
        return;
    case PasswordAttempts::Outcome::Wrong:
        m_prompter.information(invalidPasswordText());
        break;
    case PasswordAttempts::Outcome::TooSoon:
        // The message carries the seconds PasswordAttempts still demands; a return of 30 shows
        // "Please wait 30 seconds and try again."
        m_prompter.information(waitText(m_attempts.secondsToWait()));
        break;
    }
    // After a wrong or refused try the user ID stays in its box. Only the password is cleared, and
    // it takes the focus for retyping.
    m_password->clear();
    m_password->setFocus();
}

} // namespace dv

#include "core/app_context.h"
#include "core/site_settings.h"

namespace dv {

bool askForPassword(AppContext& ctx, QWidget* parent)
{
    // A fresh AccessCode is built from the site settings for each dialog and lives only as long as
    // the dialog.
    AccessCode code(*ctx.site);
    PasswordDialog dialog(*ctx.config, code, *ctx.passwordAttempts, *ctx.prompter, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace dv
