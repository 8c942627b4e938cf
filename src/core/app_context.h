#pragma once

namespace dv {

class AutomaticBackup;
class CommandRegistry;
class ErrorHandler;
class Prompter;
class SiteSettings;
class LogFile;
class DataModule;
class ProductTexts;
class ActivityLogs;
class AppEnvironment;
class IniFile;
class PasswordAttempts;

// The table groups that a clerk's session opens at sign-in and closes at sign-out.
// The data module implements them; tests of the session use a fake.
class TableGroups
{
public:
    virtual ~TableGroups() = default;
    virtual bool openDealerTables() = 0;
    virtual bool openInventoryTables() = 0;
    virtual void closeDealerTables() = 0;
    virtual void closeInventoryTables() = 0;
};

// The objects made at start-up that screens and commands use. The start-up
// sequence (src/app) owns them and frees them in a fixed order at shutdown;
// a pointer is null while its object does not exist.
struct AppContext
{
    AppEnvironment* environment = nullptr;
    IniFile* config = nullptr;
    ProductTexts* productTexts = nullptr;
    SiteSettings* site = nullptr;
    Prompter* prompter = nullptr;
    LogFile* errorLog = nullptr;
    ErrorHandler* errors = nullptr;
    ActivityLogs* activityLog = nullptr;
    DataModule* dataModule = nullptr;
    TableGroups* tables = nullptr;
    AutomaticBackup* autoBackup = nullptr;
    // The main window's commands, while it exists: a screen opens another screen
    // (one of the menu's) through them.
    const CommandRegistry* commands = nullptr;
    PasswordAttempts* passwordAttempts = nullptr;
};

} // namespace dv
