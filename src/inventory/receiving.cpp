/*
 * Receives stock series against receiving templates. Templates come either from a cursor, paged,
 * or from SQL for title tags; seriesRanges lists the serial ranges already received for a template
 * from TitleMtr or IvMaster, depending on the stock. receiveSeries locks the template's stock,
 * checks the entry against those ranges and, when nothing is refused, writes through writeSeries
 * within one runCommand. agencyProfileReady has to pass first when an agency id should be stored
 * with the series.
 */
#include "inventory/receiving.h"

#include "core/clock.h"
#include "core/prompter.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "database/stock_lock.h"
#include "inventory/agency_commands.h"

#include <QSqlQuery>

namespace dv {

namespace {

// Rows fetched per page from the template cursor.
constexpr int kTemplatePage = 500;

const char* seriesTable(ReceivingStock stock)
{
    return stock == ReceivingStock::Titles ? "TitleMtr" : "IvMaster";
}

} // namespace

ReceivingTemplate templateFromRow(const TableCursor& templates, const QVariantMap& row)
{
    // Named text fields go through the cursor's fieldValue; the county is taken from the row map
    // as a QVariant, without conversion.
    const auto text = [&](const QString& name) { return templates.fieldValue(row, name).toString(); };
    ReceivingTemplate tpl;
    tpl.id = templates.fieldValue(row, field::TemplateIdCode).toInt();
    tpl.serial = {text(field::IvDescription), text(field::IvTagType), text(field::IvBeginTemplate),
                  text(field::IvEndTemplate)};
    tpl.invType = text(field::IvType);
    tpl.county = row.value(field::IvCounty);
    return tpl;
}

QList<ReceivingTemplate> receivingTemplates(const TableCursor& templates)
{
    QList<ReceivingTemplate> out;
    // The first page is fetched with no row to continue after; each further page continues after
    // the previous page's last row. A short page ends the loop without another fetch: 1200 rows
    // come as 500, 500 and 200.
    QList<QVariantMap> page = templates.fetchPage(nullptr, kTemplatePage);
    while (!page.isEmpty()) {
        for (const QVariantMap& row : std::as_const(page))
            out.append(templateFromRow(templates, row));
        const QVariantMap last = page.last();
        page = page.size() < kTemplatePage ? QList<QVariantMap>() : templates.fetchPage(&last, kTemplatePage);
    }
    return out;
}

QList<ReceivingTemplate> titleTemplates(const DbConnection& db)
{
    // Only tag type "T". The explicit IS NULL keeps templates whose IvRetired is null, because in
    // SQL `IvRetired <> 'Y'` is not true when the value is null.
    QSqlQuery q = db.exec(QStringLiteral("SELECT TemplateIdCode, IvDescription, IvTagType, IvBeginTemplate, "
                                         "IvEndTemplate, IvType, IvCounty FROM %1 WHERE IvTagType = ? AND "
                                         "(IvRetired IS NULL OR IvRetired <> ?) ORDER BY IvDescription")
                              .arg(SqlDialect::sqlName(QStringLiteral("IvTplate"))),
                          {QStringLiteral("T"), QStringLiteral("Y")});
    QList<ReceivingTemplate> out;
    while (q.next()) {
        ReceivingTemplate tpl;
        tpl.id = q.value(0).toInt();
        tpl.serial = {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString()};
        tpl.invType = q.value(5).toString();
        tpl.county = q.value(6);
        out.append(tpl);
    }
    return out;
}

QList<SerialRange> seriesRanges(const DbConnection& db, int templateId, ReceivingStock stock)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT IvSerialBeg, IvSerialEnd FROM %1 WHERE TemplateID = ?")
                              .arg(SqlDialect::sqlName(QString::fromLatin1(seriesTable(stock)))),
                          {templateId});
    QList<SerialRange> ranges;
    while (q.next())
        ranges.append({q.value(0).toString(), q.value(1).toString()});
    return ranges;
}

bool acceptEnteredSerial(Prompter& prompter, const ReceivingTemplate& tpl, ReceivingField field,
                         const QString& serial)
{
    // An empty serial is accepted here; a non-empty serial must match the template's format, or
    // the field's message is shown and false is returned.
    if (serial.isEmpty() || checkSerialFormat(serial, tpl.serial))
        return true;
    prompter.information(serialFormatMessage(field));
    return false;
}

bool agencyProfileReady(DataModule& dm, Prompter& prompter, const std::function<void()>& enterProfile)
{
    if (findAgencyProfile(dm.agency()))
        return true;
    // When no profile exists, the clerk is asked; a no returns false without opening the profile
    // entry.
    if (!prompter.confirmYes(QStringLiteral("The Agency Information has not been entered yet.\n"
                                            "Every batch received is recorded under the agency.\n\n"
                                            "Do you want to enter the Agency Information now?")))
        return false;
    enterProfile();
    // Checked again, because the clerk may leave the profile entry without saving one.
    return findAgencyProfile(dm.agency());
}

ReceiptOutcome receiveSeries(DataModule& dm, Prompter& prompter, const ReceivingTemplate& tpl,
                             const ReceivingEntry& entry, ReceivingStock stock)
{
    // Checked against the series already there and written while the template's stock is
    // held, so that two clerks never receive the same serials.
    std::optional<ReceivingRefusal> refusal;
    // runCommand returns the lambda's value; refusal is set inside and read after it returns.
    const int masterId = dm.runCommand([&] {
        // The lock is taken first, so the existing ranges are read and the new series written
        // under the same lock.
        lockTemplateStock(dm.connection(), tpl.id);
        const QList<SerialRange> existing =
            tpl.quantitiesOnly() ? QList<SerialRange>() : seriesRanges(dm.connection(), tpl.id, stock);
        const ReceiptCheck check = checkReceipt(tpl, entry, existing, stock);
        refusal = check.refusal;
        // A refusal writes nothing and gives 0 as the master id.
        return refusal ? 0 : writeSeries(dm, tpl, *check.plan, stock);
    });
    if (refusal) {
        prompter.information(refusal->message);
        // The returned field is where the refusal puts the focus; a success returns the master id
        // and Series.
        return {0, refusal->focus};
    }
    return {masterId, ReceivingField::Series};
}

int writeSeries(DataModule& dm, const ReceivingTemplate& tpl, const ReceiptPlan& plan, ReceivingStock stock)
{
    TableCursor& agency = dm.agency();
    // The agency id is null when the agency view has no current row.
    const NewSeries series{agency.hasCurrent() ? agency.value(field::AgencyIdCode) : QVariant(),
                           tpl.id,
                           tpl.county,
                           Clock::currentDateTime().date(),
                           plan.serialBeg,
                           plan.serialEnd,
                           plan.count};
    // Individual serials are generated only for item-by-item templates; otherwise the list stays
    // empty.
    const QStringList serials = tpl.itemByItem() ? itemSerials(tpl, plan) : QStringList();
    const bool titles = stock == ReceivingStock::Titles;
    // The vault's series view lists the current template's series: the new one shows there.
    if (!titles && dm.templates().currentKey() != tpl.id)
        dm.templates().locate(tpl.id);
    const int masterId = dm.runCommand([&] {
        StockLedger& ledger = dm.ledger();
        return titles ? ledger.receiveTitleSeries(series, serials) : ledger.receiveSeries(series, serials);
    });
    // The new series is reread into its view by the returned master id, then the matching item or
    // title-form cursor is moved to its first row.
    TableCursor& seriesView = titles ? dm.titleSeries() : dm.series();
    seriesView.reread(masterId);
    (titles ? dm.titleForms() : dm.items()).first();
    return masterId;
}

} // namespace dv
