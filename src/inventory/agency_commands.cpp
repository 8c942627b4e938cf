/*
 * Keeps any current agency row, otherwise tries the first one.
 */
#include "inventory/agency_commands.h"

#include "database/table_cursor.h"

namespace dv {

bool findAgencyProfile(TableCursor& agency)
{
    return agency.hasCurrent() || agency.first();
}

} // namespace dv
