#pragma once

#include "core/ini_file.h"

#include <QByteArray>
#include <QString>

namespace dv {

// Settings of the site that do not belong in the configuration file because they
// are secret or belong to the installation: the file DVSITE.INI in the application
// data directory, section "SITE", for its owner only (and the group of a group-shared
// data folder), from the first byte on. Its secrets are never written to a log or
// shown on screen.
class SiteSettings
{
public:
    explicit SiteSettings(const QString& path) : m_file(path, true) {}

    const QString& path() const { return m_file.path(); }

    // "Support Phone": the number the error message asks the clerk to call; the
    // default also when the file cannot be read, since the error message needs one.
    QString supportPhone() const;
    void setSupportPhone(const QString& phone);

    // Reads a value of `section` ("SITE" unless named); `fallback` when the file or the
    // key is missing. Throws dv::Error when the file exists but cannot be read or is not
    // a settings file: a secret that cannot be read must never pass for one that is not set.
    QString value(const QString& key, const QString& fallback = QString(),
                  const QString& section = siteSection()) const;
    // Writes a value. Throws dv::Error when the file cannot be used or written; it is
    // then left as it was.
    void setValue(const QString& key, const QString& value, const QString& section = siteSection());

    static QString siteSection() { return QStringLiteral("SITE"); }

    static QString defaultSupportPhone() { return QStringLiteral("(800) 555-0142"); }

private:
    IniFile m_file;
};

} // namespace dv
