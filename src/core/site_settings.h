#pragma once

#include <QByteArray>
#include <QString>

namespace dv {

// Settings of the site that do not belong in the configuration file because they
// are secret or belong to the installation: the file DVSITE.INI in the application
// data directory, section "SITE", readable by its owner only. Its secrets are never
// written to a log or shown on screen.
class SiteSettings
{
public:
    explicit SiteSettings(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // "Support Phone": the number the error message asks the clerk to call.
    QString supportPhone() const;
    void setSupportPhone(const QString& phone);

    // Reads a value of section "SITE"; `fallback` when missing.
    QString value(const QString& key, const QString& fallback = QString()) const;
    // Writes a value and keeps the file readable by its owner only.
    void setValue(const QString& key, const QString& value);

    static QString defaultSupportPhone() { return QStringLiteral("(800) 555-0142"); }

private:
    QString m_path;
};

} // namespace dv
