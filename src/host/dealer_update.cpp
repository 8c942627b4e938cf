/*
 * Applies the host's dealer file to the dealer table. The whole file is read and every line is
 * checked (field count, ZEB code, field widths) before any write, so one bad line stops the
 * update. Inside dm.runCommand, DealerUpdate matches each line to a stored dealer by ZEB code and
 * inserts the dealer or updates only the values that differ. It can then remove dealers the file
 * no longer lists, unless they still have groups, orders or tracking records. Counts and lists go
 * into DealerUpdateResult; afterwards the file is set aside and unread install dates are logged.
 */
#include "host/dealer_update.h"

#include "core/log_file.h"
#include "database/data_module.h"
#include "database/field_values.h"
#include "database/sql_dialect.h"
#include "host/host_file_names.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace dv {

namespace {

// A line has at most 13 '|'-separated fields. kVaultId is written into every dealer's VaultID.
constexpr int kLineFieldCount = 13;
constexpr int kVaultId = 1;
const QString kDealerTable = QStringLiteral("DVDealer");

// The dealer field each field of a line sets, in line order; the install date (the
// twelfth) is read as a date and has no text field.
const QStringList& lineFieldNames()
{
    // The empty name at index 11 keeps each name at its field's position in the line; applyLine
    // also relies on Name being index 3.
    static const QStringList names{
        field::ZEBCode,      field::DMVLicense, field::AgencyId,    field::Name,    field::MailAddress1,
        field::MailAddress2, field::MailCity,   field::MailState,   field::MailZip, field::Phone,
        field::PhoneFax,     QString(),         field::DealerStatus};
    return names;
}

// The text fields a line sets.
QStringList textFieldNames()
{
    QStringList names = lineFieldNames();
    names.removeAll(QString());
    return names;
}

QString lineFault(int lineNumber, const QString& reason)
{
    return QStringLiteral("%1 line %2: %3. No dealer was changed.")
        .arg(kDealerFileName)
        .arg(lineNumber)
        .arg(reason);
}

DealerLine checkedLine(int lineNumber, const QString& text)
{
    // A line with more than 13 fields is refused. A shorter one is padded with empty values, so
    // "A|B" becomes 13 fields and indexes up to 12 are always valid.
    DealerLine line{lineNumber, text, text.split(QLatin1Char('|'))};
    if (line.fields.size() > kLineFieldCount)
        throw DealerFileError(
            lineFault(lineNumber,
                      QStringLiteral("%1 fields, at most %2").arg(line.fields.size()).arg(kLineFieldCount)));
    // Values are trimmed before the code and width checks, so surrounding spaces neither hide a
    // missing code nor count toward a width.
    for (QString& value : line.fields)
        value = value.trimmed();
    while (line.fields.size() < kLineFieldCount)
        line.fields.append(QString());
    // The ZEB code is what matches a line to a stored dealer, so a line without one is refused.
    if (line.zebCode().isEmpty())
        throw DealerFileError(lineFault(lineNumber, QStringLiteral("no ZEB code")));
    const TableDef& table = tableDefinition(kDealerTable);
    for (int i = 0; i < kLineFieldCount; ++i) {
        // The install date position has no field and is skipped. Any other value longer than its
        // field's width is refused: with a width of 40, a 41-character value stops the update.
        const FieldDef* def = lineFieldNames()[i].isEmpty() ? nullptr : table.field(lineFieldNames()[i]);
        if (def && line.fields[i].size() > def->width)
            throw DealerFileError(
                lineFault(lineNumber, QStringLiteral("%1 \"%2\" is longer than %3 characters")
                                          .arg(def->name, line.fields[i])
                                          .arg(def->width)));
    }
    return line;
}

QString readWholeFile(const QString& path)
{
    const HostFileContents contents = readHostFile(path);
    // When the file cannot be read whole, the update stops with the reason readHostFile gave,
    // before any line is checked.
    if (!contents.readWhole())
        throw Error(QStringLiteral("Cannot read %1: %2. No dealer was changed.").arg(path, contents.problem));
    // Decoded as Latin-1, so every byte becomes exactly one character.
    return QString::fromLatin1(contents.bytes);
}

// A stored dealer as the update compares it: its key, code, name and stored values.
struct StoredDealer
{
    int id = 0;
    QString code;
    QString name;
    QVariantMap stored;
};

QList<StoredDealer> storedDealers(DataModule& dm)
{
    // Reads the key, the install date, the vault ID and each text field a line can set, for every
    // dealer, ordered by key.
    const QStringList columns =
        QStringList{dm.dealers().table().key, field::InstallDate, field::VaultID} + textFieldNames();
    QSqlQuery q = dm.connection().exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                           .arg(columns.join(QStringLiteral(", ")),
                                                SqlDialect::sqlName(kDealerTable), dm.dealers().table().key));
    QList<StoredDealer> dealers;
    while (q.next()) {
        StoredDealer dealer;
        dealer.id = q.value(0).toInt();
        // Column 0 is the key and goes to id; the others go into `stored` by column name, and code
        // and name are taken from there.
        for (int i = 1; i < columns.size(); ++i)
            dealer.stored.insert(columns[i], q.value(i));
        dealer.code = dealer.stored.value(field::ZEBCode).toString();
        dealer.name = dealer.stored.value(field::Name).toString();
        dealers.append(dealer);
    }
    return dealers;
}

// The dealer values a line sets.
QVariantMap lineValues(const DealerLine& line, std::optional<QDate> installDate)
{
    // VaultID is always set. InstallDate is set only when a date was read, so an empty or
    // unreadable date leaves the stored one alone.
    QVariantMap values{{field::VaultID, kVaultId}};
    for (int i = 0; i < kLineFieldCount; ++i)
        if (!lineFieldNames()[i].isEmpty())
            values.insert(lineFieldNames()[i], line.fields[i]);
    if (installDate)
        values.insert(field::InstallDate, *installDate);
    return values;
}

QString storedText(const QVariant& value)
{
    // A null stored value compares as empty text, so a null field and an empty line value count as
    // equal.
    return value.isNull() ? QString() : value.toString();
}

// The values that differ from what is stored.
QVariantMap changedValues(const QVariantMap& values, const QVariantMap& stored)
{
    const TableDef& table = tableDefinition(kDealerTable);
    QVariantMap changes;
    // Each line value is converted to its stored form and compared with the stored value as text;
    // only keys that differ are kept.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (storedText(toStorage(*table.field(it.key()), it.value())) != storedText(stored.value(it.key())))
            changes.insert(it.key(), it.value());
    return changes;
}

// What still ties a dealer to the agency's records: groups shipped to it, its orders
// and its document-tracking records. A table not yet made holds nothing.
QStringList dealerHoldings(const DbConnection& db, int dealerId)
{
    struct Tie
    {
        QString table;
        QString field;
        QString what;
    };
    // Each tie names a table, the column that refers to a dealer, and the words used in the kept
    // list.
    static const QList<Tie> ties{
        {QStringLiteral("IvGroups"), field::IvDealerID, QStringLiteral("groups")},
        {QStringLiteral("IvOrders"), field::DealerID, QStringLiteral("orders")},
        {QStringLiteral("IvDocTrk"), field::IvDealerID, QStringLiteral("tracking records")}};
    QStringList holdings;
    for (const Tie& tie : ties) {
        // A table that does not exist yet is skipped, so it counts as holding nothing.
        if (!db.tableExists(tie.table))
            continue;
        // LIMIT 1: only whether any row exists matters.
        QSqlQuery q = db.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                  .arg(SqlDialect::sqlName(tie.table), tie.field),
                              {dealerId});
        if (q.next())
            holdings.append(tie.what);
    }
    return holdings;
}

// Matches the file's lines to stored dealers and tracks each code's dealer across the lines.
// applyLines loads m_stored, and removeUnlisted walks it, so removeUnlisted must run after
// applyLines or it finds no dealer to check.
class DealerUpdate
{
public:
    DealerUpdate(DataModule& dm, DealerUpdateResult& result) : m_dm(dm), m_result(result) {}

    void applyLines(const QList<DealerLine>& lines, const DealerUpdateProgress& progress)
    {
        m_stored = storedDealers(m_dm);
        // When several stored dealers share a code, the first by key wins; lines update only that
        // one.
        for (int i = 0; i < m_stored.size(); ++i)
            if (!m_byCode.contains(m_stored[i].code))
                m_byCode.insert(m_stored[i].code, i);
        for (int i = 0; i < lines.size(); ++i) {
            applyLine(lines[i]);
            // progress.position gets the line index and the last index: three lines report (0,2),
            // (1,2) and (2,2).
            if (progress.position)
                progress.position(i, int(lines.size()) - 1);
        }
    }

    void removeUnlisted(const QList<DealerLine>& lines)
    {
        QSet<QString> listed;
        // Codes are compared case-folded, and the stored code is also trimmed, so a stored "abc "
        // counts as listed when a line has "ABC".
        for (const DealerLine& line : lines)
            listed.insert(line.zebCode().toCaseFolded());
        for (const StoredDealer& dealer : std::as_const(m_stored)) {
            // A dealer without a ZEB code was entered here, not sent by the host.
            if (dealer.code.isEmpty() || listed.contains(dealer.code.trimmed().toCaseFolded()))
                continue;
            // The kept entry reads as the code, the name and the holdings, e.g. "code name
            // (orders, tracking records)".
            const QString label = dealer.code + QLatin1Char(' ') + dealer.name;
            const QStringList holdings = dealerHoldings(m_dm.connection(), dealer.id);
            if (!holdings.isEmpty()) {
                m_result.kept.append(
                    QStringLiteral("%1 (%2)").arg(label, holdings.join(QStringLiteral(", "))));
                continue;
            }
            // A dealer is removed only when nothing ties it to the agency's records.
            removeDealer(dealer.id);
            m_result.removed.append(label);
        }
    }

private:
    void applyLine(const DealerLine& line)
    {
        std::optional<QDate> installDate;
        // An install date that is present but unreadable does not stop the line: the message is
        // recorded and the rest of the dealer is still applied.
        if (!line.installDateText().isEmpty()) {
            installDate = dealerInstallDate(line.installDateText());
            if (!installDate)
                m_result.undatedLines.append(
                    QStringLiteral("%1 line %2: the install date \"%3\" is not a date; the dealer's install "
                                   "date is left unchanged: %4")
                        .arg(kDealerFileName)
                        .arg(line.lineNumber)
                        .arg(line.installDateText(), line.text));
        }
        const QVariantMap values = lineValues(line, installDate);
        // The lookup uses the exact code.
        const auto known = m_byCode.constFind(line.zebCode());
        if (known == m_byCode.cend()) {
            // An added dealer starts with an empty stored map. A later line with the same code is
            // compared against it, so every value that is not empty is written as a change.
            StoredDealer added{0, line.zebCode(), line.fields[3], {}};
            added.id = m_dm.dealers().insert(values);
            m_added.append(added);
            // Added dealers are stored as negative indexes: the first is -1, which decodes as
            // -(-1) - 1 = 0 in m_added.
            m_byCode.insert(line.zebCode(), -int(m_added.size()));
            ++m_result.added;
            return;
        }
        const int at = known.value();
        StoredDealer& dealer = at >= 0 ? m_stored[at] : m_added[-at - 1];
        const QVariantMap changes = changedValues(values, dealer.stored);
        if (changes.isEmpty())
            return;
        m_dm.dealers().update(dealer.id, changes);
        // The stored copy takes the values just written, in stored form, so a later line with the
        // same code is compared against them.
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            dealer.stored.insert(it.key(),
                                 toStorage(*tableDefinition(kDealerTable).field(it.key()), it.value()));
        // A line with any difference counts as one change, however many fields differ.
        ++m_result.changed;
    }

    void removeDealer(int dealerId)
    {
        // The dealer's contacts are deleted first, when that table exists, and the dealer after
        // them.
        const QString contacts = QStringLiteral("DVContct");
        if (m_dm.connection().tableExists(contacts))
            m_dm.connection().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                       .arg(SqlDialect::sqlName(contacts), field::DealerID),
                                   {dealerId});
        m_dm.dealers().remove(dealerId);
    }

    DataModule& m_dm;
    DealerUpdateResult& m_result;
    QList<StoredDealer> m_stored;
    QList<StoredDealer> m_added;
    // A code's dealer: its index in m_stored, or -(index + 1) in m_added.
    QHash<QString, int> m_byCode;
};

} // namespace

std::optional<QDate> dealerInstallDate(const QString& text)
{
    // Only the text up to the first space is read, so a time after the date is ignored.
    const QString date = text.trimmed().section(QLatin1Char(' '), 0, 0);
    // The formats are tried in order and the first valid date wins. With neither valid the result
    // is nullopt, and the caller records the line.
    for (const QString& format : {QStringLiteral("MM/dd/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate parsed = QDate::fromString(date, format);
        if (parsed.isValid())
            return parsed;
    }
    return std::nullopt;
}

QList<DealerLine> readDealerLines(const QString& text)
{
    // CRLF comes first in the pattern, so a CRLF pair counts as one break and not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    const QStringList texts = text.split(lineEnd);
    QList<DealerLine> lines;
    // Blank lines are skipped, but the numbering still counts them, so messages name the file's
    // own line. The first bad line throws, so no partial list is returned.
    for (int i = 0; i < texts.size(); ++i)
        if (!texts[i].trimmed().isEmpty())
            lines.append(checkedLine(i + 1, texts[i]));
    return lines;
}

QString DealerUpdateResult::summary() const
{
    // The counts line always appears; the other parts appear only when they have entries, and the
    // install-date part gives only a count.
    QStringList facts{QStringLiteral("Dealers added: %1, changed: %2.").arg(added).arg(changed)};
    if (!removed.isEmpty())
        facts.append(QStringLiteral("Removed, as the host no longer lists them: ") +
                     removed.join(QStringLiteral("; ")));
    if (!kept.isEmpty())
        facts.append(QStringLiteral("Kept although the host no longer lists them, as they still have "
                                    "groups, orders or tracking records: ") +
                     kept.join(QStringLiteral("; ")));
    if (!undatedLines.isEmpty())
        facts.append(QStringLiteral("Install dates not read, left unchanged and logged: %1.")
                         .arg(undatedLines.size()));
    return facts.join(QLatin1Char('\n'));
}

DealerUpdateResult applyDealerUpdateFile(DataModule& dm, const QString& reportsFolder, const LogFile& log,
                                         bool removeUnlisted, const DealerUpdateProgress& progress)
{
    DealerUpdateResult result;
    const QString path = hostFilePath(reportsFolder, kDealerFileName);
    // With no file, the result has fileFound false and nothing else is done.
    if (!QFileInfo::exists(path))
        return result;
    result.fileFound = true;
    // Every line is read and checked before any table is opened.
    const QList<DealerLine> lines = readDealerLines(readWholeFile(path));
    // A file with no lines opens no tables but is still set aside.
    if (!lines.isEmpty()) {
        if (progress.status)
            progress.status(kDealerUpdateStatus);
        // Dealer tables are opened only when closed, and only tables opened here are closed, so a
        // caller's open tables stay as they were.
        const bool wasOpen = dm.dealers().isOpen();
        if (!wasOpen && !dm.openDealerTables())
            throw Error(QStringLiteral("The dealer tables cannot be opened; no dealer was changed."));
        try {
            dm.runCommand([&] {
                DealerUpdate update(dm, result);
                update.applyLines(lines, progress);
                if (removeUnlisted)
                    update.removeUnlisted(lines);
            });
        } catch (const Error& e) {
            // On an Error, the tables are closed if they were opened here and the update stops
            // with the path and the message. The file is then not set aside and nothing is logged.
            if (!wasOpen)
                dm.closeDealerTables();
            throw Error(
                QStringLiteral("%1 was not applied; no dealer was changed.\n%2").arg(path, e.message()));
        }
        if (!wasOpen)
            dm.closeDealerTables();
    }
    // setAsideHostFile's return value is kept in the result.
    result.setAsidePath = setAsideHostFile(path);
    // The unread install dates are logged only when the update succeeded.
    for (const QString& line : std::as_const(result.undatedLines))
        log.add(line);
    if (progress.status)
        progress.status(kDealerUpdateDoneStatus);
    return result;
}

} // namespace dv
