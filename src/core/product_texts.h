#pragma once

#include <QString>

namespace dv {

class Prompter;
class StringResources;
class TZEBApplication;
class TZEBIniFile;

// The global accessors every screen uses. Stateless: the signed-in clerk lives
// only in the configuration file, so every reader sees a change at once and a
// clerk left there by a run that did not sign out is still signed in next time.
class TGlobal
{
public:
    TGlobal(const TZEBApplication& environment, TZEBIniFile& config,
            const StringResources& strings, Prompter& prompter)
        : m_env(environment), m_config(config), m_strings(strings), m_prompter(prompter) {}

    QString ProductName() const;  // string 19001, at most 40 characters
    QString VersionText() const;  // string 19002, at most 254 characters
    QString NoticeText() const;   // string 19004, at most 30 characters
    QString TerminalText() const; // string 19003, at most 100 characters
    static QString StateCode() { return QStringLiteral("DV"); }

    // Folder paths, the folder created (with missing parents) when absent.
    QString ArchiveFolder() const;
    QString ReportsFolder() const;

    QString GetClerk() const;
    void SetClerk(const QString& id);

    const TZEBApplication& environment() const { return m_env; }
    TZEBIniFile& config() const { return m_config; }

private:
    const TZEBApplication& m_env;
    TZEBIniFile& m_config;
    const StringResources& m_strings;
    Prompter& m_prompter;
};

} // namespace dv
