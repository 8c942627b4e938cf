#pragma once

#include "core/log_file.h"
#include "database/field_names.h"
#include "dealers/shipping_fixture.h"
#include "host/inventory_batch.h"

namespace dv::test {

// Ten decals AB0001 - AB0010 shipped to Bayside for the host's batches to change, the
// batch's exceptions log, and read-backs of the group and the log.
struct BatchFixture : ShippingFixture
{
    std::unique_ptr<LogFile> exceptions = openBatchExceptionLog(environment.logsFolder());
    int group = 0;

    BatchFixture()
    {
        receive("DECAL 2027", "AB0001", 20);
        group = ship(dealers.bayside, "DECAL 2027", 10).groupId;
        prompter.clear();
    }

    QString reports() const { return environment.reportsFolder(); }
    BatchOutcome apply(const BatchProgress& progress = {})
    {
        return applyInventoryBatch(*dm, prompter, *exceptions, reports(), progress);
    }
    QList<int> groupItems() const { return keys("IvDetail", "IvGroupID = ?", {group}); }
    // The group's items' statuses in order, e.g. "TTGGGGGGGG".
    QString groupStatuses() const { return statuses("IvGroupID = ?", {group}); }
    // The group as a text: status and available count, e.g. "G 7".
    QString groupState() const
    {
        const QVariantMap g = row("IvGroups", group);
        return g[field::IvStat].toString() + ' ' + g[field::IvAvailable].toString();
    }
    QStringList exceptionLines() const
    {
        QFile file(exceptions->filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    }
};

} // namespace dv::test
