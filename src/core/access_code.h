#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace dv {

class SiteSettings;

// The day's access code that guards restore, table repair and some status changes.
//
// The code is a number of up to four digits: HMAC-SHA256 keyed by the site secret over
// a label and the month and day ("MMDD"), its first four bytes read as an unsigned
// number, modulo 10000. Clerks use the label "DAY"; the supervisor user ID (a site
// setting, none by default) has its own label "SUPERVISOR". The secret lives only in
// the site settings file (owner-only); when none is set, a random one is made and
// stored on first use. Support derives the code with `dvapc --access-code [MMDD]`
// on a copy that holds the same secret.
class AccessCode
{
public:
    explicit AccessCode(SiteSettings& site) : m_site(site) {}

    // The code for `userId` on `date` (the supervisor's when the ID is the supervisor's).
    int codeFor(const QString& userId, const QDate& date);
    int dayCode(const QDate& date);
    int supervisorCode(const QDate& date);

    // True when `password` is made of digits only and equals the code for
    // `userId` on `date`.
    bool check(const QString& userId, const QString& password, const QDate& date);

    QString supervisorId() const;
    void setSupervisorId(const QString& userId);
    bool hasSecret() const;
    // Replaces the site secret. Throws dv::Error when secretProblem() finds one, or
    // when the site settings cannot be written.
    void setSecret(const QString& secret);
    // Why `secret` cannot be the site secret (too short); empty when it can.
    static QString secretProblem(const QString& secret);

    static constexpr int minimumSecretLength = 8;
    // The rule itself, for a given secret.
    static int derive(const QByteArray& secret, const QString& label, const QDate& date);

private:
    QByteArray secret();

    SiteSettings& m_site;
};

} // namespace dv
