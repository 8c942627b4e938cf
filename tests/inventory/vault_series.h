#pragma once

#include "inventory/receiving.h"
#include "inventory/vault_fixture.h"

#include <QSqlQuery>

namespace dv::test {

// The small vault with series received through the receiving command, and
// read-backs of what the browser's commands leave behind.
struct VaultSeriesFixture : VaultFixture
{
    int receive(const QString& description, const QString& beg, const QString& end, const QString& quantity)
    {
        const ReceiptOutcome outcome = receiveSeries(*dm, prompter, tpl(description), {beg, end, quantity});
        if (!outcome.saved())
            throw Error(QStringLiteral("not received: ") + prompter.last());
        return outcome.masterId;
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) const
    {
        QSqlQuery q = dm->connection().exec(sql, params);
        return q.next() ? q.value(0) : QVariant();
    }
    int available(int masterId) const
    {
        return value(QStringLiteral("SELECT IvAvailable FROM IvMaster WHERE MasterIdCode = ?"), {masterId})
            .toInt();
    }
    // The items of a series in the order received.
    QList<int> items(int masterId) const
    {
        QSqlQuery q = dm->connection().exec(
            QStringLiteral("SELECT DetailIdCode FROM IvDetail WHERE IvMasterID = ? ORDER BY DetailIdCode"),
            {masterId});
        QList<int> keys;
        while (q.next())
            keys.append(q.value(0).toInt());
        return keys;
    }
    // The statuses of the series' items as one text, for example "AAGGS".
    QString statuses(int masterId) const
    {
        QSqlQuery q = dm->connection().exec(
            QStringLiteral("SELECT IvStat FROM IvDetail WHERE IvMasterID = ? ORDER BY DetailIdCode"),
            {masterId});
        QString out;
        while (q.next())
            out += q.value(0).toString();
        return out;
    }
    void setStatus(int detailId, const QString& status)
    {
        dm->items().update(detailId, {{field::IvStat, status}});
    }
};

} // namespace dv::test
