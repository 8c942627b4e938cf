#pragma once

#include "core/activity_logs.h"
#include "dealers/shipping_fixture.h"
#include "host/inventory_batch.h"
#include "model/model_step.h"

#include <array>

namespace dv::test::model {

// What a random step may refer to: how many there are of each thing, and where the next
// series of each template would start.
struct AgencyCounts
{
    int series = 0, itemSeries = 0, groups = 0, itemGroups = 0, dealers = 0, purchaseOrders = 0, items = 0;
    int titleSeries = 0, availableForms = 0, archives = 0;
    int mostSeriesItems = 0, mostGroupItems = 0;
    std::array<int, 3> nextNumber{}; // by modelTemplates() index
    int nextTitleNumber = 1;
};

// A small agency to run commands on: the dealers' vault of the shipping tests (three dealers,
// decals item by item, temporary tag forms counted by quantity) with motorcycle plates item by
// item besides, a template of title forms with their tables open, the logs the host batch and
// the backup write, and the keys of what exists, by key.
struct ModelAgency : ShippingFixture
{
    static inline const QString kTitleForms = QStringLiteral("TITLE FORMS K");

    std::unique_ptr<LogFile> batchExceptions = openBatchExceptionLog(environment.logsFolder());
    ActivityLogs activityLogs{environment.logsFolder(), prompter};

    ModelAgency();

    AgencyCounts counts() const;

    QList<int> seriesKeys() const { return keys("IvMaster", "1 = 1", {}); }
    QList<int> itemSeriesKeys() const
    {
        return keys("IvMaster", "MasterIdCode IN (SELECT IvMasterID FROM IvDetail)", {});
    }
    QList<int> groupKeys() const { return keys("IvGroups", "1 = 1", {}); }
    QList<int> itemGroupKeys() const
    {
        return keys("IvGroups", "GroupIdCode IN (SELECT IvGroupID FROM IvDetail)", {});
    }
    QList<int> dealerKeys() const { return keys("DVDealer", "1 = 1", {}); }
    QList<int> itemKeys() const { return keys("IvDetail", "1 = 1", {}); }
    QList<int> dealerItemKeys() const { return keys("IvDetail", "IvGroupID > 0", {}); }
    QList<int> seriesItems(int masterId) const { return keys("IvDetail", "IvMasterID = ?", {masterId}); }
    QList<int> groupItems(int groupId) const { return keys("IvDetail", "IvGroupID = ?", {groupId}); }
    QList<int> titleSeriesKeys() const { return keys("TitleMtr", "1 = 1", {}); }
    QList<int> titleFormKeys() const { return keys("TitleDtl", "1 = 1", {}); }

    // The archive of a backup slot.
    QString archivePath(int slot) const;
    // Serial `number` of a template of modelTemplates(), and of a title form.
    static QString serial(int templateIndex, int number);
    static QString titleSerial(int number);

    // Closes and opens again the table groups the clerk's screens use, as a sign-out and a
    // sign-in do.
    void closeTables();
    void openTables();

private:
    int integer(const QString& sql, const QVariantList& params = {}) const
    {
        return value(sql, params).toInt();
    }
    int nextNumber(const QString& table, int templateId, int prefixLength, int base) const;
};

// The ordinal-th of `keys` (1 the first, counted round); 0 when there are none.
int pick(const QList<int>& keys, int ordinal);
// `count` of `keys` from the ordinal-th on (the ordinal counted round), fewer at the end.
QList<int> pickRun(const QList<int>& keys, int ordinal, int count);

} // namespace dv::test::model
