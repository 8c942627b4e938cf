#pragma once

#include "core/log_file.h"
#include "dealers/shipping.h"
#include "inventory/vault_commands.h"
#include "inventory/vault_series.h"

namespace dv::test {

// A vault for the vault reports: DECAL 2027 received 100 and shipped 30 to a
// dealer, DECAL 2028 received 20 and shipped 5, the count sheet's series K1 to K8
// with K6 and K7 on hand elsewhere, a dealer plate series kept as a range only,
// and a retired template with stock that no report shows.
struct VaultReportFixture : VaultSeriesFixture
{
    int dealer = 0;
    int countSheet = 0;

    // Adds the series above to the vault opened with openVault().
    void addReportSeries()
    {
        dm->openDealerTables();
        addTemplate("COUNT SHEET", "D", "D", "a9", "a9", "CS");
        addTemplate("DECAL 2028", "D", "D", "aa9999", "aa9999", "DC28");
        const int retired = addTemplate("OLD DECAL", "D", "D", "aa9999", "aa9999", "OLD");
        dealer = dm->dealers().insert({{field::Name, "ACME MOTORS"}, {field::DMVLicense, "D1234"}});
        receive("DECAL 2027", "AB0001", "AB0100", "100");
        receive("DECAL 2028", "CD0001", "CD0020", "20");
        receive("OLD DECAL", "RD0001", "RD0010", "10");
        receive("DEALER PLATE", "1000AA", "1099AA", "100");
        countSheet = receive("COUNT SHEET", "K1", "K8", "8");
        ship("DECAL 2027", 30);
        ship("DECAL 2028", 5);
        ship("OLD DECAL", 2);
        const QList<int> sheet = items(countSheet);
        if (!updateDetail(*dm, countSheet, {sheet[5], sheet[6]}, "S").done())
            throw Error(QStringLiteral("K6 and K7 not changed"));
        dm->allTemplates().update(retired, {{field::IvRetired, "Y"}});
    }

    void ship(const QString& description, int units)
    {
        LogFile log(home.path());
        const ShipmentOutcome shipped =
            shipManualOrder(*dm, prompter, log, dealer, tpl(description).id, units);
        if (shipped.quantity != units)
            throw Error(QStringLiteral("not shipped: ") + prompter.last());
    }
};

} // namespace dv::test
