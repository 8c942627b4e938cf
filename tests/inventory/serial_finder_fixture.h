#pragma once

#include "inventory/title_fixture.h"

namespace dv::test {

// Stock with a serial in every place the finder reports: decals AB1000-AB1059 in
// the vault, AB1010-AB1019 shipped to a dealer (AB1015 returned by it), AB1000 again
// under a second template, and title forms K4500101-K4500110, K4500105 printed
// from a title file.
struct SerialFinderFixture : TitleFixture
{
    static inline const QString kDealer = QStringLiteral("HARLAN FALLS MOTORS");
    int decals = 0;
    int dealerId = 0;
    int groupId = 0;
    int titles = 0;

    DataModule& openStock()
    {
        openTitles();
        addStock();
        return *dm;
    }
    // The stock above, into a vault with its title tables open.
    void addStock()
    {
        decals = receive("DECAL 2027", "AB1000", "AB1059", "60");
        addTemplate("DECAL 2028", "D", "D", "aa9999", "aa9999", "DC28");
        receive("DECAL 2028", "AB1000", "AB1000", "1");
        dealerId = dm->dealers().insert({{field::Name, kDealer}});
        groupId = dm->groups().insert({{field::IvDealerID, dealerId},
                                       {field::IvMasterID, decals},
                                       {field::IvStat, "G"},
                                       {field::IvDescription, "DECAL 2027"},
                                       {field::IvSerialBeg, "AB1010"},
                                       {field::IvSerialEnd, "AB1019"},
                                       {field::IvCount, 10}});
        exec("UPDATE IvDetail SET IvDealerID = ?, IvGroupID = ?, IvStat = 'G', IvModDate = '2026-03-10', "
             "IvClerk = 'JLEE' WHERE IvMasterID = ? AND IvSerial BETWEEN 'AB1010' AND 'AB1019'",
             {dealerId, groupId, decals});
        exec("UPDATE IvDetail SET IvStat = 'R' WHERE IvSerial = 'AB1015'");
        titles = receiveTitles("K4500101", "K4500110", 10);
        addTitleFile("DVTITLE.001", titleFileOf(1));
        exec("UPDATE TitleDtl SET IvStat = '1', IvTitleFileDate = '2026-03-09', IvPrintedDate = '2026-03-10' "
             "WHERE IvSerial = 'K4500105'");
    }
    void exec(const char* sql, const QVariantList& params = {})
    {
        dm->connection().exec(QString::fromLatin1(sql), params);
    }
};

} // namespace dv::test
