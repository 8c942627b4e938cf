#pragma once

namespace dv {

class AutomaticBackup;
class ErrorHandler;
class Prompter;
class SiteSettings;
class TAutoLog;
class TDM1;
class TGlobal;
class TLog;
class TZEBApplication;
class TZEBIniFile;

// The table groups that a clerk's session opens at sign-in and closes at sign-out.
// The data module implements them; tests of the session use a fake.
class TableGroups
{
public:
    virtual ~TableGroups() = default;
    virtual bool OpenDealerTables() = 0;
    virtual bool OpenInventoryTables() = 0;
    virtual void CloseDealerTables() = 0;
    virtual void CloseInventoryTables() = 0;
};

// The objects made at start-up that screens and commands use. The start-up
// sequence (src/app) owns them and frees them in a fixed order at shutdown;
// a pointer is null while its object does not exist.
struct AppContext
{
    TZEBApplication* environment = nullptr;
    TZEBIniFile* config = nullptr;
    TGlobal* global = nullptr;
    SiteSettings* site = nullptr;
    Prompter* prompter = nullptr;
    TAutoLog* errorLog = nullptr;
    ErrorHandler* errors = nullptr;
    TLog* activityLog = nullptr;
    TDM1* dataModule = nullptr;
    TableGroups* tables = nullptr;
    AutomaticBackup* autoBackup = nullptr;
};

} // namespace dv
