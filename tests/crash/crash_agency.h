#pragma once

#include "core/app_environment.h"
#include "core/ini_file.h"
#include "core/log_file.h"
#include "core/prompter.h"
#include "database/data_module.h"

#include <QStringList>
#include <memory>

namespace dv::crash {

// Nobody sits at the driver: questions are answered Yes, and what the commands
// show is kept (and echoed to the standard error stream) for the driver to judge.
class RecordingPrompter : public Prompter
{
public:
    void error(const QString& text) override { keep(QStringLiteral("error: "), text, true); }
    void warning(const QString& text) override { keep(QStringLiteral("warning: "), text, true); }
    void information(const QString& text) override { keep(QStringLiteral("information: "), text, false); }
    Answer confirm(const QString&, Buttons) override { return Answer::Yes; }

    bool refused() const { return m_refused; }
    QStringList shown() const { return m_shown; }

private:
    void keep(const QString& kind, const QString& text, bool refusal);

    QStringList m_shown;
    bool m_refused = false;
};

// An agency folder opened as the program opens it, with a clerk signed in.
class CrashAgency
{
public:
    CrashAgency(const QString& programDirectory, const QString& folder);

    // Opens the data module with the tables the commands use.
    void openDatabase();
    void closeDatabase() { m_dm.reset(); }

    RecordingPrompter& prompter() { return m_prompter; }
    const AppEnvironment& environment() const { return m_environment; }
    DataModule& dm() { return *m_dm; }
    LogFile& detailLog() { return *m_detailLog; }

private:
    RecordingPrompter m_prompter;
    AppEnvironment m_environment;
    IniFile m_config;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<LogFile> m_detailLog;
};

// What the program does at start-up with a folder a stop left behind: a restore cut
// short is finished or undone before the database opens; an order file's rewrite and
// shipment records left pending are finished after. Leaves the database open.
void finishPendingSteps(CrashAgency& agency);

} // namespace dv::crash
