/*
 * Points DVAPC_HOME at a fresh folder while the object lives, then restores the earlier value, or
 * unsets it when none was set.
 */
#include "support/temp_home.h"

#include <QDir>

namespace dv::test {

TempHome::TempHome() : m_path(m_dir.path() + QStringLiteral("/dvapc/")), m_previous(qgetenv("DVAPC_HOME"))
{
    QDir().mkpath(m_path);
    qputenv("DVAPC_HOME", m_path.toUtf8());
}

TempHome::~TempHome()
{
    if (m_previous.isEmpty())
        qunsetenv("DVAPC_HOME");
    else
        qputenv("DVAPC_HOME", m_previous);
}

} // namespace dv::test
