#pragma once

#include <QValidator>

namespace dv {

// Keeps a user-ID box in upper case. With `logonCharactersOnly`, a typed character
// other than A-Z, a-z, 0-9, "#" and "&" is refused (control keys never reach it).
class UserIdValidator : public QValidator
{
public:
    explicit UserIdValidator(bool logonCharactersOnly, QObject* parent = nullptr)
        : QValidator(parent), m_logonCharactersOnly(logonCharactersOnly)
    {
    }

    State validate(QString& input, int& pos) const override;

    static bool isLogonCharacter(QChar c);
    // A sign-in ID can be confirmed when it holds 2 to 8 characters.
    static bool isConfirmable(const QString& id) { return id.size() >= 2 && id.size() <= 8; }

private:
    bool m_logonCharactersOnly;
};

} // namespace dv
