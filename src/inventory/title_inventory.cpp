/*
 * Commands of the Title Inventory: reading a title series from TitleMtr, totalling available
 * forms, deleting a series, correcting one form's status, and reading a form's THistory rows for
 * the history dialog and report. The writing commands run inside dm.runCommand. They take the
 * template's stock lock and then re-read what they change, so a form printed from another PC since
 * the clerk was asked is caught. The read-only functions query the connection directly.
 */
#include "inventory/title_inventory.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "database/stock_lock.h"
#include "inventory/vault_commands.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

// The entries follow a fixed order: Available, Printed, Validated Void, Non-Validated Void.
QList<TitleStatusChoice> titleStatusChoices()
{
    // The entries read as the statuses' own texts.
    QList<TitleStatusChoice> choices;
    for (const QString& status : {title_status::Available, title_status::Printed, title_status::ValidatedVoid,
                                  title_status::NonValidatedVoid})
        choices.append({statusText(status), status});
    return choices;
}

// An ID of 0 returns none without a query. The selected column order must match TitleSeries' field
// order: masterId, serialBeg, serialEnd, count, available, templateId.
std::optional<TitleSeries> readTitleSeries(const DbConnection& db, int masterId)
{
    if (masterId == 0)
        return std::nullopt;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT MasterIdCode, IvSerialBeg, IvSerialEnd, IvCount, IvAvailable, TemplateID "
                       "FROM %1 WHERE MasterIdCode = ?")
            .arg(vaultTable("TitleMtr")),
        {masterId});
    if (!q.next())
        return std::nullopt;
    return TitleSeries{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toInt(), q.value(4).toInt(),    q.value(5).toInt()};
}

int showTitlesAvailable(const DbConnection& db, Prompter& prompter)
{
    // SUM over an empty table yields NULL, which toInt reads as 0, so the clerk sees "0 Titles
    // Available".
    QSqlQuery q = db.exec(QStringLiteral("SELECT SUM(IvAvailable) FROM %1").arg(vaultTable("TitleMtr")));
    const int total = q.next() ? q.value(0).toInt() : 0;
    prompter.information(QStringLiteral("%1 Titles Available").arg(total));
    return total;
}

bool deleteTitleSeries(DataModule& dm, Prompter& prompter, int masterId)
{
    const std::optional<TitleSeries> series = readTitleSeries(dm.connection(), masterId);
    // When no series was found, zeros and an empty question are passed. confirmSeriesDeletion says
    // "Nothing to delete" before using either.
    if (!confirmSeriesDeletion(
            prompter, series.has_value(), series ? series->count : 0, series ? series->available : 0,
            series ? QStringLiteral("Delete Titles ?\n\n%1 - %2").arg(series->serialBeg, series->serialEnd)
                   : QString()))
        return false;
    // series holds a value here, because the confirmation above returns false for none. A series
    // gone or in use under the lock throws before deleteTitleSeries runs, so true is never
    // returned for it.
    dm.runCommand([&] {
        // Another clerk may have printed on forms of the series since it was read.
        lockTemplateStock(dm.connection(), series->templateId);
        if (const auto now = readTitleSeries(dm.connection(), masterId); !now || now->available != now->count)
            throw Error(seriesInUseText());
        dm.ledger().deleteTitleSeries(masterId);
    });
    return true;
}

int titleHistoryRowCount(const DbConnection& db, int detailId)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IvDetailID = ?").arg(vaultTable("THistory")),
                {detailId});
    return q.next() ? q.value(0).toInt() : 0;
}

QString noTitleHistoryText(const QString& serial)
{
    return QStringLiteral("No History Available for ") + serial;
}

QString titleHistoryCaption(const QString& serial)
{
    return QStringLiteral("Title History - ") + serial;
}

QString titleFormStatus(const DbConnection& db, int detailId)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT IvStat FROM %1 WHERE DetailIdCode = ?").arg(vaultTable("TitleDtl")),
                {detailId});
    return q.next() ? q.value(0).toString() : QString();
}

// The lambda returns false for an unknown detail ID or an unchanged status. The lock is taken only
// when the form's series exists. The result is true only when the ledger reports at least one
// changed row.
bool changeTitleStatus(DataModule& dm, int detailId, const QString& newStatus)
{
    return dm.runCommand([&] {
        StockLedger& ledger = dm.ledger();
        const QList<TitleFormRecord> form = ledger.titleForms({detailId});
        if (form.isEmpty() || form.first().status == newStatus)
            return false;
        // Another clerk may be printing on the series' forms.
        if (const std::optional<TitleSeriesRecord> series = ledger.titleSeries(form.first().masterId))
            lockTemplateStock(dm.connection(), series->templateId);
        return ledger.setFormStatus(StockMover::TitleStatusChange, {detailId}, newStatus).changed > 0;
    });
}

QList<QVariantMap> titleHistoryRows(const DbConnection& db, int detailId)
{
    // Rows are in HistoryIdCode order. Action and status codes are turned into display texts, and
    // the date is kept as the stored string.
    QSqlQuery q = db.exec(QStringLiteral("SELECT IvAction, IvClerk, IvModDate, IvOldStat, IvNewStat FROM %1 "
                                         "WHERE IvDetailID = ? ORDER BY HistoryIdCode")
                              .arg(vaultTable("THistory")),
                          {detailId});
    QList<QVariantMap> rows;
    while (q.next())
        rows.append({{field::ActionStr, titleActionText(q.value(0).toString())},
                     {field::IvClerk, q.value(1).toString()},
                     {field::IvModDate, q.value(2).toString()},
                     {field::OldStatStr, statusText(q.value(3).toString())},
                     {field::StatStr, statusText(q.value(4).toString())}});
    return rows;
}

QList<ReportColumn> titleHistoryColumns()
{
    // Each column starts 2 points after the previous one ends: 0 + 90 + 2 = 92, 92 + 70 + 2 = 164,
    // 164 + 120 + 2 = 286, 286 + 125 + 2 = 413.
    return {{QStringLiteral("Action"), field::ActionStr, 0, 90},
            {QStringLiteral("Clerk ID"), field::IvClerk, 92, 70},
            {QStringLiteral("Date/Time"), field::IvModDate, 164, 120, ReportColumn::Kind::Date},
            {QStringLiteral("Old Status"), field::OldStatStr, 286, 125},
            {QStringLiteral("New Status"), field::StatStr, 413, 125}};
}

} // namespace dv
