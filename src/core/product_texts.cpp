/*
 * Each product text is read from the string resources by its fixed id and cut to its length. When
 * an id is missing, the result is empty after the resources have reported the error.
 */
#include "core/product_texts.h"

#include "core/string_resources.h"

namespace dv {

QString ProductTexts::productName() const
{
    return m_strings.loadStringResource(19001, 40);
}
QString ProductTexts::versionText() const
{
    return m_strings.loadStringResource(19002, 254);
}
QString ProductTexts::terminalText() const
{
    return m_strings.loadStringResource(19003, 100);
}
QString ProductTexts::noticeText() const
{
    return m_strings.loadStringResource(19004, 30);
}

} // namespace dv
