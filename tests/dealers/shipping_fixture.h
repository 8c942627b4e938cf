#pragma once

#include "core/log_file.h"
#include "dealers/dealer_fixture.h"
#include "dealers/shipping.h"
#include "inventory/serial_advance.h"
#include "inventory/vault_commands.h"

#include <QFile>

namespace dv::test {

// The dealers' vault, with year stickers tracked by series only and title forms
// besides, series received through the receiving command, the detail error log,
// and read-backs of what shipping leaves behind.
struct ShippingFixture : DealerFixture
{
    std::unique_ptr<LogFile> detailLog = openDetailErrorLog(environment.logsFolder());

    ShippingFixture()
    {
        addTemplate("YEAR STICKER", "Y", "N", "a99999", "a99999", "YS");
        addTemplate("TITLE FORMS", "T", "D", "99999999", "99999999", "TTL");
        // The dealer inventory window keeps the group's item view open.
        dm->groupItems().open();
    }

    // Receives `units` items from `beg` on (whole cases for plates).
    int receive(const QString& description, const QString& beg, int units)
    {
        const ReceivingTemplate t = tpl(description);
        const QString end = t.quantitiesOnly() ? QString()
                                               : advanceSerial(beg, seriesMask(beg, t.serial), description,
                                                               t.serial.tagType, units - 1)
                                                     .value();
        const ReceivingEntry entry{beg, end, QString::number(units / caseSize(t.serial.tagType))};
        const ReceiptOutcome outcome = receiveSeries(*dm, prompter, t, entry);
        if (!outcome.saved())
            throw Error(QStringLiteral("not received: ") + prompter.last());
        return outcome.masterId;
    }
    // A manual order of `units` to the dealer.
    ShipmentOutcome ship(int dealerId, const QString& description, int units)
    {
        return shipManualOrder(*dm, prompter, *detailLog, dealerId, templateId(description), units);
    }
    // The series' items in the order received.
    QList<int> items(int masterId) const { return keys("IvDetail", "IvMasterID = ?", {masterId}); }
    QList<int> keys(const char* table, const QString& where, const QVariantList& params) const
    {
        const TableDef& def = tableDefinition(QString::fromLatin1(table));
        QSqlQuery q = dm->connection().exec(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1").arg(def.key, def.name, where), params);
        QList<int> out;
        while (q.next())
            out.append(q.value(0).toInt());
        return out;
    }
    // The first `count` items of the series shipped from the vault by the vault browser.
    void shipFirst(int masterId, int count)
    {
        updateDetail(*dm, masterId, items(masterId).mid(0, count), QStringLiteral("G"));
    }
    // The statuses of the items (of a series or a group) as one text, for example "GGSA".
    QString statuses(const QString& where, const QVariantList& params) const
    {
        QSqlQuery q = dm->connection().exec(
            QStringLiteral("SELECT IvStat FROM IvDetail WHERE %1 ORDER BY DetailIdCode").arg(where), params);
        QString out;
        while (q.next())
            out += q.value(0).toString();
        return out;
    }
    // One stored row, every field as stored: NULL as an invalid value, whole numbers as int.
    QVariantMap row(const char* table, int key) const
    {
        const TableDef& def = tableDefinition(QString::fromLatin1(table));
        QSqlQuery q = dm->connection().exec(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(def.name, def.key), {key});
        QVariantMap out;
        if (q.next())
            for (const QString& field : def.fieldNames()) {
                const QVariant v = q.value(field);
                out.insert(field, v.isNull()                          ? QVariant()
                                  : v.typeId() == QMetaType::LongLong ? QVariant(v.toInt())
                                                                      : v);
            }
        return out;
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) const
    {
        QSqlQuery q = dm->connection().exec(sql, params);
        return q.next() ? q.value(0) : QVariant();
    }
    // Any template, titles and retired ones too.
    int templateId(const QString& description) const
    {
        return value(QStringLiteral("SELECT TemplateIdCode FROM IvTplate WHERE IvDescription = ?"),
                     {description})
            .toInt();
    }
    // Everything a shipment writes, counted: a shipment that writes nothing leaves it as it was.
    QStringList footprint() const
    {
        QStringList out;
        for (const char* table : {"IvGroups", "IvOrders", "IvHistry", "IvDetail", "IvMaster"})
            out << QStringLiteral("%1 %2")
                       .arg(QString::fromLatin1(table))
                       .arg(rows(QString::fromLatin1(table)));
        for (const char* status : {"A", "G", "S", "M", "R"})
            out << QStringLiteral("items %1: %2")
                       .arg(QString::fromLatin1(status))
                       .arg(rows("IvDetail", "IvStat = ?", {status}));
        out << QStringLiteral("items in groups %1").arg(rows("IvDetail", "IvGroupID > 0"));
        out << QStringLiteral("available %1")
                   .arg(value(QStringLiteral("SELECT SUM(IvAvailable) FROM IvMaster")).toInt());
        return out;
    }
    QStringList detailLogLines() const
    {
        QFile file(detailLog->filePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace dv::test
