#pragma once

namespace dv {

// Character classes of serial numbers: ASCII digits and upper-case ASCII letters only.
constexpr bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

constexpr bool isUpperLetter(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace dv
