#include "core/site_settings.h"

#include "core/errors.h"

namespace dv {

namespace {
const QString kSection = QStringLiteral("SITE");
}

QString SiteSettings::value(const QString& key, const QString& fallback) const
{
    const QString problem = m_file.problem();
    if (!problem.isEmpty())
        throw Error(problem);
    return m_file.read(key, IniValueKind::Text, fallback, kSection).toString();
}

void SiteSettings::setValue(const QString& key, const QString& value)
{
    m_file.write(key, value, kSection);
}

QString SiteSettings::supportPhone() const
{
    try {
        return value(QStringLiteral("Support Phone"), defaultSupportPhone());
    } catch (const Error&) {
        return defaultSupportPhone();
    }
}

void SiteSettings::setSupportPhone(const QString& phone)
{
    setValue(QStringLiteral("Support Phone"), phone);
}

} // namespace dv
