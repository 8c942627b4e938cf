/*
 * A thin layer over IniFile. Reads stop with an Error when the file reports a problem, writes go
 * straight through, and the support phone falls back to its default on any Error.
 */
#include "core/site_settings.h"

#include "core/errors.h"

namespace dv {

QString SiteSettings::value(const QString& key, const QString& fallback, const QString& section) const
{
    // Checked before every read, so a damaged file throws instead of quietly yielding the
    // fallback.
    const QString problem = m_file.problem();
    if (!problem.isEmpty())
        throw Error(problem);
    return m_file.read(key, IniValueKind::Text, fallback, section).toString();
}

void SiteSettings::setValue(const QString& key, const QString& value, const QString& section)
{
    m_file.write(key, value, section);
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
