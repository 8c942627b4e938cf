/*
 * Presents the saved host link settings for editing, tests them against the host and saves them.
 * The constructor loads the settings through HostLinkSettingsStore and keeps the saved password
 * and the trusted host key in members, not in the fields. entered() rebuilds the settings from the
 * fields plus those two members, and it is the one source for both testConnection and save.
 * testConnection can replace the trusted host key after the clerk confirms it, and a later OK
 * writes that key. OK closes the dialog only after a successful save; Cancel closes it without
 * saving.
 */
#include "host/screens/host_properties_dialog.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/help_library.h"
#include "core/prompter.h"
#include "host/background_work.h"
#include "host/host_link_settings.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/wait_cursor.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dv {

namespace {

// A file field with its "Browse..." button.
QHBoxLayout* withBrowse(QLineEdit* field, const QString& title, QWidget* dialog)
{
    // The browse button opens the file chooser at the path already in the field, and writes back
    // only a path that was actually chosen.
    auto* row = new QHBoxLayout;
    auto* browse = makeButton(QStringLiteral("Browse..."), QString());
    browse->setMinimumWidth(0);
    connectCommand(browse, &QPushButton::clicked, dialog, [field, title, dialog] {
        const QString path = QFileDialog::getOpenFileName(dialog, title, field->text());
        // A cancelled chooser returns an empty path, so the field keeps what it had.
        if (!path.isEmpty())
            field->setText(path);
    });
    row->addWidget(field);
    row->addWidget(browse);
    return row;
}

} // namespace

HostPropertiesDialog::HostPropertiesDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Host Link Properties"));
    removeBorderIcons(this);
    // If the load does not complete inside errors->run, `saved` keeps its default values and the
    // dialog opens with empty fields.
    HostLinkSettings saved;
    ctx.errors->run([&] { saved = HostLinkSettingsStore(*ctx.site, keyringWanted()).load(); });
    // The saved password never goes into the field; entered() falls back to this copy whenever the
    // field is left empty.
    m_savedPassword = saved.password;
    // The trusted key lives only in this member and its label, never in an editable field.
    m_hostKey = saved.hostKey;

    m_url = makeTextField(QStringLiteral("The host folder: ftp://, ftps://, sftp:// or file:// and the path"),
                          44);
    m_url->setText(saved.url);
    m_user = makeTextField(QStringLiteral("The user name the host knows the agency by"), 20);
    m_user->setText(saved.user);
    m_password =
        makeTextField(QStringLiteral("The password, or the key file's passphrase; left empty, the saved one "
                                     "is kept"),
                      20);
    m_password->setEchoMode(QLineEdit::Password);
    // The placeholder only hints that a password is stored, without revealing it.
    m_password->setPlaceholderText(saved.password.isEmpty() ? QString() : QStringLiteral("(saved)"));
    m_keyFile =
        makeTextField(QStringLiteral("SFTP: the private key file to sign on with instead of a password"), 36);
    m_keyFile->setText(saved.keyFile);
    m_caFile = makeTextField(QStringLiteral("TLS: the site's own certificate authorities, when the host's "
                                            "certificate is not signed by a public one"),
                             36);
    m_caFile->setText(saved.caFile);
    m_plainFtp = new QCheckBox(QStringLiteral("Allow FTP without TLS to a host other than this machine"));
    m_plainFtp->setChecked(saved.plainFtpAllowed);
    m_plainFtp->setStatusTip(
        QStringLiteral("Off unless the host cannot speak TLS: without it the password and the "
                       "files cross the network readable by anyone"));
    m_hostKeyLabel = new QLabel;
    m_hostKeyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // This must come after m_hostKey is set above and the label exists, because showHostKey reads
    // both.
    showHostKey();
    m_result = new QLabel;
    m_result->setWordWrap(true);
    // Reserves three text lines so that a long test result does not resize the dialog.
    m_result->setMinimumHeight(m_result->fontMetrics().height() * 3);

    auto* fields = new QFormLayout;
    fields->addRow(makeFieldLabel(QStringLiteral("Host &URL"), m_url), m_url);
    fields->addRow(makeFieldLabel(QStringLiteral("&User name"), m_user), m_user);
    fields->addRow(makeFieldLabel(QStringLiteral("Pass&word"), m_password), m_password);
    // withBrowse returns a row holding the field and its button, and that row stands in for the
    // bare field.
    fields->addRow(makeFieldLabel(QStringLiteral("&Key file"), m_keyFile),
                   withBrowse(m_keyFile, QStringLiteral("Key file"), this));
    fields->addRow(makeFieldLabel(QStringLiteral("&CA file"), m_caFile),
                   withBrowse(m_caFile, QStringLiteral("CA file"), this));
    fields->addRow(QString(), m_plainFtp);
    fields->addRow(QStringLiteral("Host key"), m_hostKeyLabel);
    fields->addRow(m_result);

    m_test = makeButton(QStringLiteral("Test connection"),
                        QStringLiteral("Lists the host folder with these settings"));
    m_ok = makeButton(QStringLiteral("OK"), QString());
    m_cancel = makeButton(QStringLiteral("Cancel"), QString());
    // With OK as the default button and setEnterMovesFocus(false) below, Enter goes to OK rather
    // than to the next field.
    m_ok->setDefault(true);
    QLabel* status = makeStatusLine(QString());
    layOutDialog(this, fields, {m_test, m_ok, m_cancel}, status);
    auto* conventions = ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog,
                                                 {.exit = m_cancel}, status, 0, nullptr);
    conventions->setEnterMovesFocus(false);
    conventions->setHelpPage(HelpLibrary::urlForTopic(478));

    connectCommand(m_test, &QPushButton::clicked, this, &HostPropertiesDialog::testConnection);
    // On a failed save the dialog stays open with everything the clerk typed.
    connectCommand(m_ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connectCommand(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

HostLinkSettings HostPropertiesDialog::entered() const
{
    HostLinkSettings s;
    // The URL and file paths are trimmed; the user name and the password are taken exactly as
    // typed.
    s.url = m_url->text().trimmed();
    s.user = m_user->text();
    // An empty field means "keep the saved password", so an empty password field never clears the
    // stored one.
    s.password = m_password->text().isEmpty() ? m_savedPassword : m_password->text();
    s.keyFile = m_keyFile->text().trimmed();
    s.caFile = m_caFile->text().trimmed();
    // This is the key testConnection may have just replaced, so saving after a test keeps the key
    // the clerk confirmed.
    s.hostKey = m_hostKey;
    s.plainFtpAllowed = m_plainFtp->isChecked();
    return s;
}

void HostPropertiesDialog::showHostKey()
{
    // An empty key shows a placeholder text instead of a blank label.
    m_hostKeyLabel->setText(m_hostKey.isEmpty() ? QStringLiteral("(none confirmed; SFTP hosts only)")
                                                : m_hostKey);
}

bool HostPropertiesDialog::confirmHostKey(const HostLinkError& refusal)
{
    // One wording for a host seen for the first time and another for a key that differs from the
    // trusted one; the second shows the new and the old key side by side.
    const QString question =
        m_hostKey.isEmpty()
            ? QStringLiteral(
                  "The host shows this key:\n%1\n\nCompare it with the key the host's administrator "
                  "gave you. Trust this key?")
                  .arg(refusal.seenHostKey())
            : QStringLiteral(
                  "The host now shows the key\n%1\ninstead of the trusted key\n%2\n\nTrust the new key "
                  "only when the host's administrator confirms that it was changed. Trust it?")
                  .arg(refusal.seenHostKey(), m_hostKey);
    return m_ctx.prompter->confirmYes(question);
}

QString HostPropertiesDialog::testConnection()
{
    QString text;
    // Runs at most twice. The first attempt uses the settings as entered; a host-key refusal the
    // clerk accepts stores the new key and starts a second attempt. retried stops a second prompt,
    // so any failure on the second attempt only shows its message.
    for (bool retried = false;; retried = true) {
        try {
            // Declared inside the try, so on a throw the wait cursor is gone before the catch asks
            // the clerk about the key.
            WaitCursor wait;
            TransferControl control;
            // entered() is read afresh on each attempt, so the retry already carries the newly
            // trusted key.
            HostLink link(entered(), &control);
            QStringList names;
            runInBackground([&] { names = link.listFiles(); });
            // For example, three names give "Connected to <host>: the host folder lists 3
            // file(s)."
            text = QStringLiteral("Connected to %1: the host folder lists %2 file(s).")
                       .arg(link.hostName())
                       .arg(names.size());
        } catch (const HostLinkError& e) {
            text = e.message();
            // The retry needs a refusal caused by the host key, a key the host actually showed,
            // and the clerk's yes.
            if (!retried && e.cause() == HostLinkError::Cause::HostKey && !e.seenHostKey().isEmpty() &&
                confirmHostKey(e)) {
                m_hostKey = e.seenHostKey();
                showHostKey();
                continue;
            }
        }
        // Reached after a success or after any failure that is not retried.
        break;
    }
    // The last attempt's text stays in the dialog and is also returned to the caller.
    m_result->setText(text);
    return text;
}

bool HostPropertiesDialog::save()
{
    // The store is built with keyringWanted(), as in the constructor, so settings are saved where
    // they were loaded from; errors->run's result is returned as the outcome.
    return m_ctx.errors->run([this] {
        HostLinkSettingsStore store(*m_ctx.site, keyringWanted());
        store.save(entered());
    });
}

} // namespace dv
