#pragma once

#include <QString>

namespace dv {

// Secrets in the desktop keyring, by service and key. Each call waits a few seconds
// at most for the keyring.

// The secret, empty when there is none or the keyring cannot be asked.
QString keyringSecret(const QString& service, const QString& key);
// Stores the secret; false when the keyring did not take it.
bool storeKeyringSecret(const QString& service, const QString& key, const QString& secret);

// The keyring is used unless the environment variable DV_NO_KEYRING is set (tests,
// and machines where asking the keyring would hang).
bool keyringWanted();

} // namespace dv
