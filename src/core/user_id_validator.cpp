/*
 * Upper-cases what is typed in a user-ID box, after refusing, when asked to, any character outside
 * the logon set.
 */
#include "core/user_id_validator.h"

namespace dv {

bool UserIdValidator::isLogonCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'#' ||
           u == u'&';
}

QValidator::State UserIdValidator::validate(QString& input, int& /*pos*/) const
{
    // An empty input passes.
    if (m_logonCharactersOnly && !std::all_of(input.cbegin(), input.cend(), isLogonCharacter))
        return Invalid;
    input = input.toUpper();
    return Acceptable;
}

} // namespace dv
