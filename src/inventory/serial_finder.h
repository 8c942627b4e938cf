#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace dv {

class DataModule;
class DbConnection;

// One item (IvDetail) or title form (TitleDtl) whose serial begins with the text
// looked for, with what the counter asks about it: its template and series, its
// status, where it is and its last change.
struct SerialMatch
{
    enum class Kind { Item, TitleForm };

    Kind kind = Kind::Item;
    int detailId = 0;
    int masterId = 0;
    int templateId = 0;
    QString serial;
    QString description; // the template's
    QString seriesBeg;
    QString seriesEnd;
    QString status; // as stored
    // Items: the dealer and group holding it (0: the vault).
    int dealerId = 0;
    int groupId = 0;
    QString dealerName;
    QString groupBeg;
    QString groupEnd;
    // Title forms: the title file of the print run that used it (none: unprinted).
    QDate titleFileDate;
    QDate printedDate;
    QString titleFileName;
    QDate modDate;
    QString clerk;

    bool isTitleForm() const { return kind == Kind::TitleForm; }
    bool atDealer() const { return kind == Kind::Item && dealerId != 0; }
};

// What a look-up found: the first matches in serial order (exact serials come
// first, as the shorter text sorts first) and how many there are in all. Counting
// stops at countLimit per table: `total` is then a lower bound and `totalCapped` set.
struct SerialFinding
{
    QString text; // the serial looked for, as compared
    QList<SerialMatch> matches;
    int total = 0;
    bool totalCapped = false;

    bool isCut() const { return matches.size() < total; }
};

// The serial as stored: serials are digits and upper-case letters, so the typed
// text is trimmed and put in upper case.
QString serialSearchText(const QString& typed);
// The smallest text above every text that begins with `prefix` (empty: none), the
// upper bound of an index range.
QString prefixUpperBound(const QString& prefix);

// The items and title forms whose serial begins with `typed` (after
// serialSearchText), at most `limit` of them, vault items and title forms mixed in
// serial order. Each look-up is a range of the serial index; an empty text finds
// nothing. A database without the title tables has no title forms to find.
SerialFinding findSerial(const DbConnection& db, const QString& typed, int limit);
constexpr int kSerialFinderPage = 50;
constexpr int kSerialFinderCountLimit = 10000;

// One statement findSerial runs, with its bound values.
struct SerialLookup
{
    QString sql;
    QVariantList params;
};
// Every statement findSerial may run for `typed` on this database (the counts run
// only when a page is full), so that their query plans can be checked.
QList<SerialLookup> serialLookups(const DbConnection& db, const QString& typed, int limit);

// Texts of a match, as the finder lists it.
QString kindText(const SerialMatch& match);       // "Item" or "Title form"
QString seriesText(const SerialMatch& match);     // "AB1000-AB1999"
QString locationText(const SerialMatch& match);   // "Vault", "<dealer>, group <beg>-<end>", the title file
QString lastChangeText(const SerialMatch& match); // "3/9/26 MROSS" (the short date of the locale)
// "12 found", "50 of 230 shown", "50 of more than 10000 shown".
QString findingCountText(const SerialFinding& finding);
// "Can't find <text>".
QString serialNotFoundText(const QString& text);

// Puts the shared views on the match, as the screens that show it need them:
// the vault's template, series and item; the dealer, group and group item; the
// title series and form (title tables open). False when a view does not list a
// row on the way (a retired template hidden, a group filtered out).
bool locateInVault(DataModule& dm, const SerialMatch& match);
bool locateAtDealer(DataModule& dm, const SerialMatch& match);
bool locateTitleForm(DataModule& dm, const SerialMatch& match);

} // namespace dv
