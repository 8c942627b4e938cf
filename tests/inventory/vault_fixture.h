#pragma once

#include "core/clock.h"
#include "database/data_module_fixture.h"
#include "inventory/receiving.h"

#include <QSqlQuery>

namespace dv::test {

// A signed-in data module with the agency's profile and the templates of a small
// vault: passenger plates (counted in cases), decals item by item, dealer plates
// tracked by series only and forms counted by quantity.
struct VaultFixture : DataModuleFixture
{
    ScopedFixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 15))};
    int agencyId = 0;

    DataModule& openVault()
    {
        setClerk(QStringLiteral("MROSS"));
        openSignedIn();
        agencyId = dm->agency().insert({{field::Name, "DORVIA COUNTY TAG AGENCY"}, {field::County, 12}});
        addTemplate("PASSENGER", "P", "D", "a99aaa", "a99aaa", "PA");
        addTemplate("DECAL 2027", "D", "D", "aa9999", "aa9999", "DC27");
        addTemplate("DEALER PLATE", "DL", "N", "9999aa", "9999aa", "DLR");
        addTemplate("TEMP TAG FORMS", "F", "Q", "", "", "TTF");
        return *dm;
    }
    int addTemplate(const QString& description, const QString& tagType, const QString& invType,
                    const QString& begin, const QString& end, const QString& tagCode)
    {
        return dm->allTemplates().insert({{field::IvDescription, description},
                                          {field::IvTagType, tagType},
                                          {field::IvType, invType},
                                          {field::IvBeginTemplate, begin},
                                          {field::IvEndTemplate, end},
                                          {field::IvTagCode, tagCode},
                                          {field::IvCounty, 12}});
    }
    // The template of that description, as the receiving dialog offers it.
    ReceivingTemplate tpl(const QString& description) const
    {
        for (const ReceivingTemplate& t : receivingTemplates(dm->templates()))
            if (t.serial.description == description)
                return t;
        throw Error(QStringLiteral("no template ") + description);
    }
    // The data module of a second computer of the agency on the same database, with the
    // dealer and inventory tables open.
    std::unique_ptr<DataModule> secondComputer()
    {
        auto other = std::make_unique<DataModule>(environment, config);
        if (!other->openDealerTables() || !other->openInventoryTables())
            throw Error(QStringLiteral("the second computer's tables did not open"));
        return other;
    }
    int rows(const QString& table, const QString& where = QString(), const QVariantList& params = {}) const
    {
        QSqlQuery q = dm->connection().exec(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                                                .arg(table, where.isEmpty() ? QString() : " WHERE " + where),
                                            params);
        q.next();
        return q.value(0).toInt();
    }
};

} // namespace dv::test
