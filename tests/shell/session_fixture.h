#pragma once

#include "core/app_context.h"
#include "core/automatic_backup.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>

namespace dv {
class ErrorHandler;
class SiteSettings;
class StringResources;
class LogFile;
class ProductTexts;
class AppEnvironment;
class PasswordAttempts;
} // namespace dv

namespace dv::test {

// Table groups that record the calls made on them; an open can be made to fail.
class RecordingTables : public TableGroups
{
public:
    bool openDealerTables() override
    {
        calls << QStringLiteral("OpenDealerTables");
        return dealersOpen;
    }
    bool openInventoryTables() override
    {
        calls << QStringLiteral("OpenInventoryTables");
        return inventoryOpen;
    }
    void closeDealerTables() override { calls << QStringLiteral("CloseDealerTables"); }
    void closeInventoryTables() override { calls << QStringLiteral("CloseInventoryTables"); }

    QStringList calls;
    bool dealersOpen = true;
    bool inventoryOpen = true;
};

// An automatic backup due at a fixed time of day that counts its runs.
class CountingBackup : public AutomaticBackup
{
public:
    bool wasSetUp() const override { return setUp; }
    bool isDue(const QDateTime& now) const override { return sameSecondOfDay(now.time(), time); }
    void run() override
    {
        ++runs;
        if (during)
            during();
    }

    QTime time = QTime(14, 30, 0);
    bool setUp = true;
    int runs = 0;
    std::function<void()> during;
};

// The objects of a started program, in a temporary home, with a scripted prompter.
class SessionFixture
{
public:
    SessionFixture();
    ~SessionFixture();

    TempHome home;
    ScriptedPrompter prompter;
    RecordingTables tables;
    CountingBackup backup;
    AppContext ctx;

    QString clerk() const;
    void setClerk(const QString& id);
    QString errorLogText() const;

private:
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<StringResources> m_strings;
    std::unique_ptr<ProductTexts> m_productTexts;
    std::unique_ptr<SiteSettings> m_site;
    std::unique_ptr<LogFile> m_errorLog;
    std::unique_ptr<ErrorHandler> m_errors;
    std::unique_ptr<PasswordAttempts> m_passwordAttempts;
};

} // namespace dv::test
