#pragma once

#include "dealers/dealer_fixture.h"

namespace dv::test {

// The fixture's dealers with the tracking table and the dealer look-up open, as the
// Document Tracking screen has them, and the agency's address for the notices.
struct TrackingFixture : DealerFixture
{
    TrackingFixture()
    {
        if (!dm->openDocTrackingTable() || !dm->dealerLookup().open())
            throw Error(QStringLiteral("the tracking tables did not open"));
        dm->agency().update(agencyId, {{field::Address1, "410 COURTHOUSE SQ"},
                                       {field::City, "ASHFORD"},
                                       {field::State, "DV"},
                                       {field::Zip, "40350"}});
    }
    // A stored record of the dealer, made current with its dealer.
    int addRecord(int dealerId, const QString& number, QVariantMap values = {})
    {
        dm->dealers().locate(dealerId);
        values.insert(field::IvDealerID, dealerId);
        values.insert(field::TransactionNumber, number);
        return dm->docTracking().insert(values);
    }
    QVariant stored(int key, const QString& name) const
    {
        QSqlQuery q = dm->connection().exec(
            QStringLiteral("SELECT %1 FROM IvDocTrk WHERE DocTrkIdCode = ?").arg(name), {key});
        return q.next() ? q.value(0) : QVariant();
    }
};

} // namespace dv::test
