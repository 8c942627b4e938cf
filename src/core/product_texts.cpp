#include "core/product_texts.h"

#include "core/app_environment.h"
#include "core/config_keys.h"
#include "core/file_utils.h"
#include "core/string_resources.h"

namespace dv {

QString TGlobal::ProductName() const { return m_strings.LoadStringResource(19001, 40); }
QString TGlobal::VersionText() const { return m_strings.LoadStringResource(19002, 254); }
QString TGlobal::TerminalText() const { return m_strings.LoadStringResource(19003, 100); }
QString TGlobal::NoticeText() const { return m_strings.LoadStringResource(19004, 30); }

QString TGlobal::ArchiveFolder() const
{
    const QString folder = m_env.archiveFolder();
    ForceFolder(folder, m_prompter);
    return folder;
}

QString TGlobal::ReportsFolder() const
{
    const QString folder = m_env.reportsFolder();
    ForceFolder(folder, m_prompter);
    return folder;
}

QString TGlobal::GetClerk() const { return ConfigKeys::userId(m_config); }

void TGlobal::SetClerk(const QString& id) { ConfigKeys::setUserId(m_config, id); }

} // namespace dv
