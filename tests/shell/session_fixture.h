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
class TAutoLog;
class TGlobal;
class TZEBApplication;
} // namespace dv

namespace dv::test {

// Table groups that record the calls made on them; an open can be made to fail.
class RecordingTables : public TableGroups
{
public:
    bool OpenDealerTables() override { calls << QStringLiteral("OpenDealerTables"); return dealersOpen; }
    bool OpenInventoryTables() override { calls << QStringLiteral("OpenInventoryTables"); return inventoryOpen; }
    void CloseDealerTables() override { calls << QStringLiteral("CloseDealerTables"); }
    void CloseInventoryTables() override { calls << QStringLiteral("CloseInventoryTables"); }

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
    std::unique_ptr<TZEBApplication> m_environment;
    std::unique_ptr<StringResources> m_strings;
    std::unique_ptr<TGlobal> m_global;
    std::unique_ptr<SiteSettings> m_site;
    std::unique_ptr<TAutoLog> m_errorLog;
    std::unique_ptr<ErrorHandler> m_errors;
};

} // namespace dv::test
