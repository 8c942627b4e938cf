#pragma once

#include "database/sql_dialect.h"

namespace dv {

// A table's name as the vault's queries write it.
inline QString vaultTable(const char* name)
{
    return SqlDialect::sqlName(QString::fromLatin1(name));
}

} // namespace dv
