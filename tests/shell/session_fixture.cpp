/*
 * Builds the core objects of a started program in a temporary home and wires them into the public
 * AppContext ctx, so each shell test gets one ready context. The constructor first writes a
 * string-resource file into the program folder. It then creates the environment, strings, product
 * texts, site settings, error log, error handler and password attempts in dependency order. Each
 * is owned by a unique_ptr member and handed to ctx as a raw pointer. The clerk accessors read and
 * write the user ID in the configuration store that ctx.config points to, and errorLogText reads
 * back the error log file.
 */
#include "shell/session_fixture.h"

#include "core/activity_logs.h"
#include "core/app_environment.h"
#include "core/config_keys.h"
#include "core/error_handler.h"
#include "core/ini_file.h"
#include "core/log_file.h"
#include "core/password_attempts.h"
#include "core/product_texts.h"
#include "core/site_settings.h"
#include "core/string_resources.h"

#include <QDir>
#include <QFile>

namespace dv::test {

SessionFixture::SessionFixture()
{
    const QString programDir = home.root() + QStringLiteral("/program/");
    QDir().mkpath(programDir);
    QFile strings(programDir + QLatin1String(StringResources::fileName));
    strings.open(QIODevice::WriteOnly);
    // The file must exist before m_strings->load reads the folder; its entries supply the product,
    // version and notice texts that the about-dialog test compares.
    strings.write("19001=DV Tagdesk\n19002=Version 1.0.0\n19003=Terminal\n19004=Dorvia agencies\n");
    strings.close();

    m_environment = std::make_unique<AppEnvironment>(programDir, home.path(), prompter);
    m_strings = std::make_unique<StringResources>(prompter);
    m_strings->load(programDir);
    ctx.environment = m_environment.get();
    ctx.config = &configStore(*m_environment);
    m_productTexts = std::make_unique<ProductTexts>(*m_strings);
    m_site = std::make_unique<SiteSettings>(m_environment->siteSettingsPath());
    m_errorLog = std::make_unique<LogFile>(programDir);
    m_errorLog->setFileName(ActivityLogs::errorLogName());
    m_errorLog->setFolder(m_environment->logsFolder());
    // ErrorHandler and PasswordAttempts keep references to the log, so the log is made and given
    // its name and folder first; members go in reverse declaration order, so both are destroyed
    // before the log.
    m_errors =
        std::make_unique<ErrorHandler>(*m_errorLog, prompter, [] { return QStringLiteral("555-0100"); });
    m_passwordAttempts = std::make_unique<PasswordAttempts>(*m_errorLog);
    ctx.passwordAttempts = m_passwordAttempts.get();
    ctx.productTexts = m_productTexts.get();
    ctx.site = m_site.get();
    ctx.prompter = &prompter;
    ctx.errorLog = m_errorLog.get();
    ctx.errors = m_errors.get();
    ctx.tables = &tables;
    ctx.autoBackup = &backup;
}

SessionFixture::~SessionFixture()
{
    // Hands back the configuration store taken through configStore in the constructor, while the
    // environment it came from still exists.
    releaseConfigStore();
}

QString SessionFixture::clerk() const
{
    return config_keys::userId(*ctx.config);
}
void SessionFixture::setClerk(const QString& id)
{
    config_keys::setUserId(*ctx.config, id);
}

QString SessionFixture::errorLogText() const
{
    QFile file(m_errorLog->filePath());
    // A log that was never written has no file, so this gives an empty string instead of failing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace dv::test
