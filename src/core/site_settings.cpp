#include "core/site_settings.h"

#include "core/ini_file.h"

#include <QFile>

namespace dv {

namespace {
const QString kSection = QStringLiteral("SITE");
}

QString SiteSettings::value(const QString& key, const QString& fallback) const
{
    return IniFile(m_path).read(key, IniValueKind::Text, fallback, kSection).toString();
}

void SiteSettings::setValue(const QString& key, const QString& value)
{
    IniFile(m_path).write(key, value, kSection);
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

QString SiteSettings::supportPhone() const
{
    return value(QStringLiteral("Support Phone"), defaultSupportPhone());
}

void SiteSettings::setSupportPhone(const QString& phone)
{
    setValue(QStringLiteral("Support Phone"), phone);
}

} // namespace dv
