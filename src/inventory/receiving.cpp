#include "inventory/receiving.h"

#include "database/data_module.h"
#include "core/clock.h"
#include "core/prompter.h"
#include "core/vocabularies.h"

#include <QSqlQuery>

namespace dv {

namespace {

constexpr int kTemplatePage = 500;

// After a rolled-back command the views may still hold rows the rollback undid:
// read the view again and go back to the row that was current before.
void rereadView(TableView& view, int previousKey)
{
    view.SetFiltered(view.Filtered());
    if (previousKey != 0)
        view.Locate(previousKey);
}

QList<QVariantMap> itemRows(const ReceivingTemplate& tpl, const ReceiptPlan& plan, const QDate& today)
{
    QList<QVariantMap> rows;
    if (!tpl.itemByItem())
        return rows;
    const QStringList serials = ItemSerials(tpl, plan);
    rows.reserve(serials.size());
    for (const QString& serial : serials)
        rows.append({{QStringLiteral("IvSerial"), serial},
                     {QStringLiteral("IvGroupID"), -1},
                     {QStringLiteral("IvStat"), item_status::Available},
                     {QStringLiteral("IvRcvdDate"), today}});
    return rows;
}

} // namespace

ReceivingTemplate TemplateFromRow(const TableView& templates, const QVariantMap& row)
{
    const auto text = [&](const char* field) { return templates.FieldValue(row, QLatin1String(field)).toString(); };
    ReceivingTemplate tpl;
    tpl.id = templates.FieldValue(row, QStringLiteral("TemplateIdCode")).toInt();
    tpl.serial = {text("IvDescription"), text("IvTagType"), text("IvBeginTemplate"), text("IvEndTemplate")};
    tpl.invType = text("IvType");
    tpl.county = row.value(QStringLiteral("IvCounty"));
    return tpl;
}

QList<ReceivingTemplate> ReceivingTemplates(const TableView& templates)
{
    QList<ReceivingTemplate> out;
    QList<QVariantMap> page = templates.FetchPage(nullptr, kTemplatePage);
    while (!page.isEmpty()) {
        for (const QVariantMap& row : std::as_const(page))
            out.append(TemplateFromRow(templates, row));
        const QVariantMap last = page.last();
        page = page.size() < kTemplatePage ? QList<QVariantMap>() : templates.FetchPage(&last, kTemplatePage);
    }
    return out;
}

QList<SerialRange> SeriesRanges(const DbConnection& db, int templateId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT IvSerialBeg, IvSerialEnd FROM %1 WHERE TemplateID = ?")
                              .arg(SqlDialect::quoteName(QStringLiteral("IvMaster"))),
                          {templateId});
    QList<SerialRange> ranges;
    while (q.next())
        ranges.append({q.value(0).toString(), q.value(1).toString()});
    return ranges;
}

bool AcceptEnteredSerial(Prompter& prompter, const ReceivingTemplate& tpl, ReceivingField field,
                         const QString& serial)
{
    if (serial.isEmpty() || CheckSerialFormat(serial, tpl.serial))
        return true;
    prompter.information(SerialFormatMessage(field));
    return false;
}

ReceiptOutcome ReceiveSeries(TDM1& dm, Prompter& prompter, const ReceivingTemplate& tpl,
                             const ReceivingEntry& entry)
{
    const QList<SerialRange> existing =
        tpl.quantitiesOnly() ? QList<SerialRange>() : SeriesRanges(dm.connection(), tpl.id);
    const ReceiptCheck check = CheckReceipt(tpl, entry, existing);
    if (check.refusal) {
        prompter.information(check.refusal->message);
        return {0, check.refusal->focus};
    }
    return {WriteSeries(dm, tpl, *check.plan), ReceivingField::Series};
}

int WriteSeries(TDM1& dm, const ReceivingTemplate& tpl, const ReceiptPlan& plan)
{
    const QDate today = Clock::currentDateTime().date();
    TableView& agency = dm.AgencyTbl();
    const QVariantMap series{
        {QStringLiteral("AgencyID"), agency.HasCurrent() ? agency.Value(QStringLiteral("AgencyIdCode")) : QVariant()},
        {QStringLiteral("TemplateID"), tpl.id},
        {QStringLiteral("IvCounty"), tpl.county},
        {QStringLiteral("IvRcvdDate"), today},
        {QStringLiteral("IvSerialBeg"), plan.serialBeg},
        {QStringLiteral("IvSerialEnd"), plan.serialEnd},
        {QStringLiteral("IvCount"), plan.count},
        {QStringLiteral("IvAvailable"), plan.count}};
    QList<QVariantMap> items = itemRows(tpl, plan, today);

    // The series view lists the current template's series: the new one shows there.
    if (dm.IvTmPlateTbl().CurrentKey() != tpl.id)
        dm.IvTmPlateTbl().Locate(tpl.id);
    TableView& seriesView = dm.IvMasterTbl();
    TableView& itemView = dm.IvDetailTbl();
    const int previousSeries = seriesView.CurrentKey();
    try {
        const int masterId = dm.RunCommand([&] {
            const int id = seriesView.Insert(series);
            for (QVariantMap& item : items)
                item.insert(QStringLiteral("IvMasterID"), id);
            itemView.InsertMany(items);
            return id;
        });
        itemView.First();
        return masterId;
    } catch (...) {
        rereadView(seriesView, previousSeries);
        throw;
    }
}

} // namespace dv
