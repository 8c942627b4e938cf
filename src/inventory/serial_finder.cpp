/*
 * Finds the items and title forms whose serial begins with typed text and turns each match into
 * the texts the finder shows. For each stock table whose tables exist, it reads one range of the
 * serial index, from the text up to prefixUpperBound of it, and keeps the first `limit` rows. A
 * capped count runs only when that page comes back full. The pages of both tables are merged in
 * serial order and cut to `limit`, and their counts are summed. The locate functions move the
 * DataModule's shared views onto a chosen match.
 */
#include "inventory/serial_finder.h"

#include "database/data_module.h"
#include "database/db_connection.h"
#include "inventory/vault_sql.h"

#include <QLocale>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace dv {

namespace {

// The columns both kinds begin with, in this order.
const QString kCommonColumns = QStringLiteral("d.DetailIdCode, d.IvMasterID, d.IvSerial, d.IvStat, "
                                              "d.IvModDate, d.IvClerk, m.TemplateID, m.IvSerialBeg, "
                                              "m.IvSerialEnd, t.IvDescription");
// readMatch reads the extra columns from this index on, so it must equal the number of columns in
// kCommonColumns; a common column added without raising it shifts every extra field.
constexpr int kCommonCount = 10;

// Where the serial range of a look-up begins and ends (no end: open above).
struct SerialRange
{
    // Inclusive lower bound: the search text itself.
    QString from;
    // Exclusive upper bound from prefixUpperBound; empty leaves the range open above.
    QString below;

    // The placeholders are in the same order as params() binds them: the lower bound first, then
    // the upper bound when there is one.
    QString condition() const
    {
        return below.isEmpty() ? QStringLiteral("d.IvSerial >= ?")
                               : QStringLiteral("d.IvSerial >= ? AND d.IvSerial < ?");
    }
    QVariantList params() const { return below.isEmpty() ? QVariantList{from} : QVariantList{from, below}; }
};

// One kind of stock the finder looks through: its detail and series tables and
// the columns it adds to the common ones.
struct StockTable
{
    // Columns produced by extraColumns must be in the order readMatch reads them from kCommonCount
    // on for this kind.
    SerialMatch::Kind kind;
    const char* detail;
    const char* series;
    // A function because a column may depend on the dialect, as the title forms' joined file names
    // do.
    QString (*extraColumns)(const SqlDialect&);
    QString extraJoins;
    QStringList otherTables; // read by the extra columns and joins
};

const StockTable kItems{
    SerialMatch::Kind::Item,
    "IvDetail",
    "IvMaster",
    [](const SqlDialect&) {
        // Read by readMatch's Item branch in this order: dealer id, group id, dealer name, group
        // begin, group end. The LEFT JOINs keep items with no dealer or group row, whose name and
        // group bounds then come back null.
        return QStringLiteral("d.IvDealerID, d.IvGroupID, r.Name, g.IvSerialBeg, g.IvSerialEnd");
    },
    QStringLiteral(
        " LEFT JOIN %1 r ON r.DealerIdCode = d.IvDealerID LEFT JOIN %2 g ON g.GroupIdCode = d.IvGroupID")
        .arg(vaultTable("DVDealer"), vaultTable("IvGroups")),
    {QStringLiteral("DVDealer"), QStringLiteral("IvGroups")}};

// The title files of a form's print run are those of its title file date (the
// TitlePrn index on the date finds them).
const StockTable kTitleForms{
    SerialMatch::Kind::TitleForm,
    "TitleDtl",
    "TitleMtr",
    [](const SqlDialect& dialect) {
        // The third column joins the host file names of every TitlePrn row with the form's title
        // file date into one text, which readMatch keeps as titleFileName.
        return QStringLiteral("d.IvTitleFileDate, d.IvPrintedDate, (SELECT %1 FROM %2 p "
                              "WHERE p.TitleFileDate = d.IvTitleFileDate)")
            .arg(dialect.joinedTexts(QStringLiteral("p.HostFileName")), vaultTable("TitlePrn"));
    },
    QString(),
    {QStringLiteral("TitlePrn")}};

// Parses the first 10 characters as an ISO date, so a stored date-time gives its date part. A null
// or unparsable value gives an invalid QDate, which shortDate shows as empty text.
QDate storedDate(const QVariant& value)
{
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// Reads by column position, so the order must follow kCommonColumns and then the table's
// extraColumns.
SerialMatch readMatch(const QSqlQuery& q, SerialMatch::Kind kind)
{
    SerialMatch m;
    m.kind = kind;
    m.detailId = q.value(0).toInt();
    m.masterId = q.value(1).toInt();
    m.serial = q.value(2).toString();
    m.status = q.value(3).toString();
    m.modDate = storedDate(q.value(4));
    m.clerk = q.value(5).toString();
    m.templateId = q.value(6).toInt();
    m.seriesBeg = q.value(7).toString();
    m.seriesEnd = q.value(8).toString();
    m.description = q.value(9).toString();
    const int x = kCommonCount;
    if (kind == SerialMatch::Kind::Item) {
        m.dealerId = q.value(x).toInt();
        m.groupId = q.value(x + 1).toInt();
        m.dealerName = q.value(x + 2).toString();
        m.groupBeg = q.value(x + 3).toString();
        m.groupEnd = q.value(x + 4).toString();
    } else {
        m.titleFileDate = storedDate(q.value(x));
        m.printedDate = storedDate(q.value(x + 1));
        m.titleFileName = q.value(x + 2).toString();
    }
    return m;
}

SerialLookup firstMatchesLookup(const SqlDialect& dialect, const StockTable& table, const SerialRange& range,
                                int limit)
{
    // Ordering by serial and then DetailIdCode gives a fixed page even when serials repeat. LIMIT
    // is the last placeholder, so the limit is appended after the range values.
    const QString sql =
        QStringLiteral("SELECT %1, %2 FROM %3 d LEFT JOIN %4 m ON m.MasterIdCode = d.IvMasterID "
                       "LEFT JOIN %5 t ON t.TemplateIdCode = m.TemplateID%6 WHERE %7 "
                       "ORDER BY d.IvSerial, d.DetailIdCode LIMIT ?")
            .arg(kCommonColumns, table.extraColumns(dialect), vaultTable(table.detail),
                 vaultTable(table.series), vaultTable("IvTplate"), table.extraJoins, range.condition());
    return {sql, range.params() << limit};
}

// Counts the table's rows in the range, no further than `cap` + 1.
SerialLookup countLookup(const StockTable& table, const SerialRange& range, int cap)
{
    // The inner LIMIT stops the scan after cap + 1 rows. A result of cap + 1 tells findSerial that
    // there are more than cap: with cap 10000 the count reaches at most 10001.
    return {QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 d WHERE %2 LIMIT ?) AS found")
                .arg(vaultTable(table.detail), range.condition()),
            range.params() << cap + 1};
}

QSqlQuery run(const DbConnection& db, const SerialLookup& lookup)
{
    return db.exec(lookup.sql, lookup.params);
}

QList<SerialMatch> firstMatches(const DbConnection& db, const StockTable& table, const SerialRange& range,
                                int limit)
{
    QSqlQuery q = run(db, firstMatchesLookup(db.dialect(), table, range, limit));
    QList<SerialMatch> matches;
    while (q.next())
        matches.append(readMatch(q, table.kind));
    return matches;
}

int countMatches(const DbConnection& db, const StockTable& table, const SerialRange& range, int cap)
{
    QSqlQuery q = run(db, countLookup(table, range, cap));
    // A query that yields no row counts as 0.
    return q.next() ? q.value(0).toInt() : 0;
}

// The title tables exist once title forms were first received or printed.
bool hasTables(const DbConnection& db, const StockTable& table)
{
    // The detail, series and template tables plus the table's otherTables. all_of stops at the
    // first table that is missing.
    const QStringList needed = QStringList{QString::fromLatin1(table.detail),
                                           QString::fromLatin1(table.series), QStringLiteral("IvTplate")} +
                               table.otherTables;
    return std::all_of(needed.begin(), needed.end(),
                       [&](const QString& name) { return db.tableExists(name); });
}

bool serialOrder(const SerialMatch& a, const SerialMatch& b)
{
    // A tie on the serial puts items before title forms, because Item is declared first.
    // stable_sort then keeps each table's DetailIdCode order within equal serials.
    if (a.serial != b.serial)
        return a.serial < b.serial;
    return a.kind < b.kind;
}

} // namespace

QString serialSearchText(const QString& typed)
{
    return typed.trimmed().toUpper();
}

QString prefixUpperBound(const QString& prefix)
{
    // Trailing 0xFFFF code units cannot be raised, so they are dropped and the last remaining unit
    // is raised by one. For example, "AB12" gives "AB13", and AB12 <= s < AB13 holds every serial
    // that begins with AB12. Text made only of 0xFFFF gives empty text, an open range.
    QString bound = prefix;
    while (!bound.isEmpty()) {
        const char16_t last = bound.back().unicode();
        bound.chop(1);
        if (last != 0xFFFF) {
            bound.append(QChar(char16_t(last + 1)));
            return bound;
        }
    }
    return bound;
}

SerialFinding findSerial(const DbConnection& db, const QString& typed, int limit)
{
    SerialFinding finding;
    finding.text = serialSearchText(typed);
    // Empty text or a limit below 1 gives an empty finding with total 0, without touching the
    // database.
    if (finding.text.isEmpty() || limit < 1)
        return finding;
    const SerialRange range{finding.text, prefixUpperBound(finding.text)};
    for (const StockTable* table : {&kItems, &kTitleForms}) {
        if (!hasTables(db, *table))
            continue;
        const QList<SerialMatch> found = firstMatches(db, *table, range, limit);
        int count = int(found.size());
        // A short page is already the whole count. A full page needs the count: with limit 50 and
        // 230 rows, the page holds 50 and countMatches returns 230.
        if (count == limit) {
            count = countMatches(db, *table, range, kSerialFinderCountLimit);
            // Only a result of cap + 1 passes this test. The total is then kept at the cap and
            // marked as a lower bound.
            if (count > kSerialFinderCountLimit) {
                count = kSerialFinderCountLimit;
                finding.totalCapped = true;
            }
        }
        finding.total += count;
        finding.matches += found;
    }
    // Each page holds its table's first `limit` serials, so the first `limit` of the merged list
    // are the first `limit` overall.
    std::stable_sort(finding.matches.begin(), finding.matches.end(), serialOrder);
    if (finding.matches.size() > limit)
        finding.matches.resize(limit);
    return finding;
}

QList<SerialLookup> serialLookups(const DbConnection& db, const QString& typed, int limit)
{
    // Unlike findSerial, empty text is not refused here, and both count statements are listed
    // whether or not a page would be full.
    const QString text = serialSearchText(typed);
    const SerialRange range{text, prefixUpperBound(text)};
    QList<SerialLookup> lookups;
    for (const StockTable* table : {&kItems, &kTitleForms}) {
        if (hasTables(db, *table))
            lookups << firstMatchesLookup(db.dialect(), *table, range, limit)
                    << countLookup(*table, range, kSerialFinderCountLimit);
    }
    return lookups;
}

QString kindText(const SerialMatch& match)
{
    return match.isTitleForm() ? QStringLiteral("Title form") : QStringLiteral("Item");
}

QString seriesText(const SerialMatch& match)
{
    if (match.seriesBeg.isEmpty() && match.seriesEnd.isEmpty())
        return QString();
    // Given "beg-end" form whenever either bound is present, even if the other is empty.
    return match.seriesBeg + QLatin1Char('-') + match.seriesEnd;
}

namespace {

// A date as the clerk's desktop shows short dates.
QString shortDate(const QDate& date)
{
    // QLocale() is the default locale.
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

} // namespace

QString locationText(const SerialMatch& match)
{
    if (match.isTitleForm()) {
        // A title form with no title file date is counted as still in the vault.
        if (!match.titleFileDate.isValid())
            return QStringLiteral("Vault");
        QString text = QStringLiteral("Title file ") +
                       (match.titleFileName.isEmpty() ? QString() : match.titleFileName + QLatin1Char(' ')) +
                       QStringLiteral("of ") + shortDate(match.titleFileDate);
        if (match.printedDate.isValid())
            text += QStringLiteral(", printed ") + shortDate(match.printedDate);
        return text;
    }
    // A dealer id of 0 means the vault (atDealer).
    if (!match.atDealer())
        return QStringLiteral("Vault");
    const QString dealer =
        match.dealerName.isEmpty() ? QStringLiteral("Dealer %1").arg(match.dealerId) : match.dealerName;
    if (match.groupBeg.isEmpty() && match.groupEnd.isEmpty())
        return dealer;
    return QStringLiteral("%1, group %2-%3").arg(dealer, match.groupBeg, match.groupEnd);
}

QString lastChangeText(const SerialMatch& match)
{
    // trimmed() removes the joining space when the date is invalid or the clerk is empty.
    return (shortDate(match.modDate) + QLatin1Char(' ') + match.clerk).trimmed();
}

QString findingCountText(const SerialFinding& finding)
{
    const QString total =
        (finding.totalCapped ? QStringLiteral("more than ") : QString()) + QString::number(finding.total);
    // A full list with an exact total gives "12 found". A cut list gives "50 of 230 shown". A
    // capped total gives "... of more than 10000 shown".
    if (!finding.isCut() && !finding.totalCapped)
        return total + QStringLiteral(" found");
    return QStringLiteral("%1 of %2 shown").arg(finding.matches.size()).arg(total);
}

QString serialNotFoundText(const QString& text)
{
    return QStringLiteral("Can't find ") + text;
}

bool locateInVault(DataModule& dm, const SerialMatch& match)
{
    // && stops at the first view that fails to locate, so the views after it are not moved.
    return !match.isTitleForm() && dm.templates().locate(match.templateId) &&
           dm.series().locate(match.masterId) && dm.items().locate(match.detailId);
}

bool locateAtDealer(DataModule& dm, const SerialMatch& match)
{
    return match.atDealer() && dm.dealers().locate(match.dealerId) && dm.groups().locate(match.groupId) &&
           dm.groupItems().locate(match.detailId);
}

bool locateTitleForm(DataModule& dm, const SerialMatch& match)
{
    return match.isTitleForm() && dm.titleSeries().locate(match.masterId) &&
           dm.titleForms().locate(match.detailId);
}

} // namespace dv
