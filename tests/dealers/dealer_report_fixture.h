/*
 * Gives the dealer reports a known set of dealers, series, groups and items. Building the fixture
 * adds one more dealer, then gives Bayside status 'A' and Harlan status 'D'. After that, `series`,
 * `group` and `item` write rows straight into the tables. A test makes a series first, passes its
 * key to `group` as `master`, and then passes the returned group key to `item`. Everything except
 * the modification date and the clerk is either fixed or passed in, so report output depends only
 * on what each test writes.
 */
#pragma once

#include "dealers/dealer_fixture.h"

namespace dv::test {

// Dealers with groups and items written as stored, every date and clerk given,
// for the dealer reports and exports.
struct DealerReportFixture : DealerFixture
{
    // A dealer whose name needs quoting in a comma-separated file; its status is blank.
    int smith = addDealer({{field::Name, "SMITH, JONES & \"SONS\""}, {field::DMVLicense, "DL-7"}});

    // The member initializer for `smith` runs before this body, so `smith` already exists and
    // keeps its blank status while only the two named dealers are updated.
    DealerReportFixture()
    {
        dm->connection().exec(QStringLiteral("UPDATE DVDealer SET DealerStatus = 'A' WHERE DealerIdCode = ?"),
                              {dealers.bayside});
        dm->connection().exec(QStringLiteral("UPDATE DVDealer SET DealerStatus = 'D' WHERE DealerIdCode = ?"),
                              {dealers.harlan});
    }

    int series(const QString& description)
    {
        // Returns the key of a new series row tied to the template that `tpl` finds for
        // `description`.
        return dm->series().insert({{field::TemplateID, tpl(description).id}});
    }
    int group(int dealer, int master, const QString& description, const QString& beg, const QString& end,
              int count, int available, const QString& modDate,
              const QString& clerk = QStringLiteral("MROSS"))
    {
        // The received and printed dates are fixed, so only `modDate` and `clerk` set a group
        // apart by date or clerk. `IvStat` is always 'G'. `count` and `available` are stored as
        // given and are not derived from the items added later. The new `GroupIdCode` comes back
        // through RETURNING.
        return dm->connection().insertRow(
            QStringLiteral(
                "INSERT INTO IvGroups (IvMasterID, IvDealerID, IvStat, IvDescription, IvSerialBeg, "
                "IvSerialEnd, IvCount, IvAvailable, IvRcvdDate, IvModDate, IvPrintDate, IvClerk) "
                "VALUES (?, ?, 'G', ?, ?, ?, ?, ?, '2026-03-02', ?, '2026-03-03', ?) RETURNING GroupIdCode"),
            {master, dealer, description, beg, end, count, available, modDate, clerk});
    }
    void item(int dealer, int master, int group, const QString& serial, const QString& status,
              const QString& modDate, const QString& clerk = QStringLiteral("MROSS"),
              const QVariant& reason = QVariant())
    {
        // Nothing is returned, so items are found afterwards by serial or by group. `reason`
        // defaults to an empty QVariant unless a test passes one.
        dm->connection().exec(
            QStringLiteral("INSERT INTO IvDetail (IvMasterID, IvGroupID, IvDealerID, IvSerial, IvStat, "
                           "IvReasonCode, IvModDate, IvClerk) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {master, group, dealer, serial, status, reason, modDate, clerk});
    }
};

} // namespace dv::test
