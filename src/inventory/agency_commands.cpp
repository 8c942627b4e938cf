#include "inventory/agency_commands.h"

#include "database/data_module.h"

namespace dv {

QVariantMap agencyProfile(DataModule& dm)
{
    TableCursor& agency = dm.agency();
    if (!agency.hasCurrent())
        agency.first();
    return agency.currentRow();
}

int saveAgencyProfile(DataModule& dm, int key, const QVariantMap& values)
{
    TableCursor& agency = dm.agency();
    if (key == 0)
        return agency.insert(values);
    agency.update(key, values);
    return key;
}

} // namespace dv
