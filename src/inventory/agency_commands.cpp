#include "inventory/agency_commands.h"

#include "database/data_module.h"

namespace dv {

QVariantMap AgencyProfile(TDM1& dm)
{
    TableView& agency = dm.AgencyTbl();
    if (!agency.HasCurrent())
        agency.First();
    return agency.CurrentRow();
}

int SaveAgencyProfile(TDM1& dm, int key, const QVariantMap& values)
{
    TableView& agency = dm.AgencyTbl();
    if (key == 0)
        return agency.Insert(values);
    agency.Update(key, values);
    return key;
}

} // namespace dv
