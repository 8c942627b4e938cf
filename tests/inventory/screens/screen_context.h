#pragma once

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/log_file.h"
#include "inventory/vault_series.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace dv::test {

// The small vault with the start-up objects a screen receives.
struct ScreenContext
{
    VaultSeriesFixture vault;
    std::unique_ptr<LogFile> errorLog;
    std::unique_ptr<ErrorHandler> errors;
    AppContext ctx;

    ScreenContext()
    {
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

// The control of a screen that shows the given long hint.
template <typename T> T* childWithHint(const QWidget& screen, const QString& statusTip)
{
    for (T* w : screen.findChildren<T*>())
        if (w->statusTip() == statusTip)
            return w;
    return nullptr;
}

// Runs `act` on the modal dialog of type T as soon as it shows (a modal dialog's
// exec() does not return to the test until it is closed).
template <typename T> void whenModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

} // namespace dv::test
