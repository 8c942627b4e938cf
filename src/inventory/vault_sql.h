#pragma once

#include "database/sql_dialect.h"

namespace dv {

// A table's name as the vault's queries write it.
inline QString vaultTable(const char* name)
{
    return SqlDialect::quoteName(QString::fromLatin1(name));
}

} // namespace dv
