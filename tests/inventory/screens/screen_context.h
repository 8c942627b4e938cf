#pragma once

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/log_file.h"
#include "inventory/vault_series.h"
#include "support/when_modal.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

namespace dv::test {

// The small vault (or, with TitleFixture, the vault with its title tables) with the
// start-up objects a screen receives.
template <typename Fixture> struct ScreenContextOf
{
    Fixture vault;
    std::unique_ptr<LogFile> errorLog;
    std::unique_ptr<ErrorHandler> errors;
    AppContext ctx;

    ScreenContextOf()
    {
        if constexpr (requires { vault.openTitles(); })
            vault.openTitles();
        else
            vault.openVault();
        errorLog = std::make_unique<LogFile>(vault.home.path());
        errors = std::make_unique<ErrorHandler>(*errorLog, vault.prompter, [] { return QString(); });
        ctx.environment = &vault.environment;
        ctx.config = &vault.config;
        ctx.prompter = &vault.prompter;
        ctx.errorLog = errorLog.get();
        ctx.errors = errors.get();
        ctx.dataModule = vault.dm.get();
        ctx.tables = vault.dm.get();
    }
};
using ScreenContext = ScreenContextOf<VaultSeriesFixture>;

// The control of a screen that shows the given long hint.
template <typename T> T* childWithHint(const QWidget& screen, const QString& statusTip)
{
    for (T* w : screen.findChildren<T*>())
        if (w->statusTip() == statusTip)
            return w;
    return nullptr;
}

} // namespace dv::test
