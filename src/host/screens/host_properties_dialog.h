#pragma once

#include "host/host_link.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

struct AppContext;

// The host link's settings: host URL, user name, password or key file, the site's own
// certificate authorities, FTP without TLS for a host other than this machine, and the
// trusted SFTP host key. "Test connection" lists the host folder and says in plain words
// what happened; the first time an SFTP host shows its key, the clerk confirms it there.
// A saved password is never shown: its field stays empty, and left empty keeps it.
class HostPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HostPropertiesDialog(AppContext& ctx, QWidget* parent = nullptr);

    // Lists the host folder with the settings as entered; returns the text shown.
    QString testConnection();
    // Saves the settings; false when they could not be saved (the message was shown).
    bool save();

    QLineEdit* urlField() const { return m_url; }
    QLineEdit* userField() const { return m_user; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* keyFileField() const { return m_keyFile; }
    QLineEdit* caFileField() const { return m_caFile; }
    QCheckBox* plainFtpBox() const { return m_plainFtp; }
    QPushButton* testButton() const { return m_test; }
    QPushButton* okButton() const { return m_ok; }
    QLabel* resultLabel() const { return m_result; }
    const QString& trustedHostKey() const { return m_hostKey; }

private:
    HostLinkSettings entered() const;
    void showHostKey();
    // Asks the clerk whether to trust the key the host showed; true when trusted.
    bool confirmHostKey(const HostLinkError& refusal);

    AppContext& m_ctx;
    QString m_savedPassword;
    QString m_hostKey;
    QLineEdit* m_url = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_keyFile = nullptr;
    QLineEdit* m_caFile = nullptr;
    QCheckBox* m_plainFtp = nullptr;
    QLabel* m_hostKeyLabel = nullptr;
    QLabel* m_result = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace dv
