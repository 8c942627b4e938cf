/*
 * Computes and checks the day's access codes from a site secret kept in the site settings.
 * derive() is the pure rule; dayCode() and supervisorCode() give it the secret and a fixed label,
 * codeFor() picks the label by comparing the user ID with the stored supervisor ID, and check()
 * compares a typed password with that result. The secret is read on every call, and the first call
 * on a site without one creates and stores it, so later calls and other copies sharing the
 * settings file get the same codes.
 */
#include "core/access_code.h"

#include "core/errors.h"
#include "core/site_settings.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QtEndian>

namespace dv {

namespace {
const QString kSecret = QStringLiteral("Access Secret");
const QString kSupervisor = QStringLiteral("Supervisor ID");

// Rejects empty text and any character outside 0 to 9, such as a sign or a space, so check() only
// compares plain digit strings.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
} // namespace

int AccessCode::derive(const QByteArray& secret, const QString& label, const QDate& date)
{
    // For 5 March and the label "DAY" the message is the UTF-8 of "DAY0305"; the year is left out,
    // so a date gives the same code every year.
    const QByteArray message = (label + date.toString(QStringLiteral("MMdd"))).toUtf8();
    const QByteArray mac = QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256);
    // The first four MAC bytes are read as a big-endian number and reduced to 0..9999; a value of
    // 123456 gives code 3456.
    return int(qFromBigEndian<quint32>(mac.constData()) % 10000u);
}

QByteArray AccessCode::secret()
{
    QString stored = m_site.value(kSecret);
    if (stored.isEmpty()) {
        // 32 random bytes fill eight quint32 words and are kept as 64 hex characters; the hex text
        // itself, not the raw bytes, is the key returned below.
        QByteArray random(32, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()),
                                              random.size() / int(sizeof(quint32)));
        stored = QString::fromLatin1(random.toHex());
        m_site.setValue(kSecret, stored);
    }
    return stored.toUtf8();
}

bool AccessCode::hasSecret() const
{
    return !m_site.value(kSecret).isEmpty();
}

QString AccessCode::secretProblem(const QString& secret)
{
    if (secret.size() < minimumSecretLength)
        return QStringLiteral("The site secret must have at least %1 characters.").arg(minimumSecretLength);
    return QString();
}

void AccessCode::setSecret(const QString& secret)
{
    if (const QString problem = secretProblem(secret); !problem.isEmpty())
        throw Error(problem);
    m_site.setValue(kSecret, secret);
}

QString AccessCode::supervisorId() const
{
    return m_site.value(kSupervisor).trimmed().toUpper();
}

void AccessCode::setSupervisorId(const QString& userId)
{
    m_site.setValue(kSupervisor, userId.trimmed().toUpper());
}

int AccessCode::dayCode(const QDate& date)
{
    return derive(secret(), QStringLiteral("DAY"), date);
}

int AccessCode::supervisorCode(const QDate& date)
{
    return derive(secret(), QStringLiteral("SUPERVISOR"), date);
}

int AccessCode::codeFor(const QString& userId, const QDate& date)
{
    const QString supervisor = supervisorId();
    // Both sides are trimmed and upper-cased, so " ab12" matches a stored "AB12"; with no
    // supervisor ID set, every user gets the day code.
    if (!supervisor.isEmpty() && userId.trimmed().toUpper() == supervisor)
        return supervisorCode(date);
    return dayCode(date);
}

bool AccessCode::check(const QString& userId, const QString& password, const QDate& date)
{
    // toInt() drops leading zeros, so a code of 42 is matched by both "42" and "0042".
    return allDigits(password) && password.toInt() == codeFor(userId, date);
}

} // namespace dv
