#include "dealers/order_import.h"

#include "core/clock.h"
#include "core/errors.h"
#include "database/data_module.h"
#include "database/field_names.h"
#include "database/sql_dialect.h"
#include "dealers/order_lookups.h"
#include "host/handled_host_files.h"
#include "host/host_file_names.h"
#include "host/received_orders.h"
#include "host/vura_record.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <optional>

namespace dv {

namespace {

// The order record's fields.
enum OrderField {
    DealerCode = 2,
    TagCode = 3,
    Quantity = 4,
    StateDealerId = 9,
    HostClerk = 10,
    PurchaseOrder = 11,
    OrderDay = 12
};

// One line of the file and the offset of the byte after its line end.
struct FileLine
{
    QString text;
    qsizetype end = 0;
};

// The lines of the file, up to either line ending.
QList<FileLine> fileLines(const QByteArray& contents)
{
    QList<FileLine> lines;
    qsizetype pos = 0;
    while (pos < contents.size()) {
        const qsizetype newline = contents.indexOf('\n', pos);
        const qsizetype stop = newline < 0 ? contents.size() : newline;
        QString text = QString::fromLatin1(contents.mid(pos, stop - pos));
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        pos = newline < 0 ? contents.size() : newline + 1;
        lines.append({text, pos});
    }
    return lines;
}

// The bytes of the file after its first `handled` lines.
QByteArray remainderOf(const QByteArray& contents, int handled)
{
    const QList<FileLine> lines = fileLines(contents);
    if (handled <= 0)
        return contents;
    return handled >= lines.size() ? QByteArray() : contents.mid(lines[handled - 1].end);
}

QString table(const char* name)
{
    return SqlDialect::sqlName(QString::fromLatin1(name));
}

// How many lines of the file the database records as imported; none when it does not
// list the file.
std::optional<int> importedLines(const DbConnection& db, const HostFileStamp& file)
{
    // Before the first sign-in of a new database the list does not exist yet.
    if (!db.tableExists(QStringLiteral("OrderImports")))
        return std::nullopt;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT ImportedLines FROM %1 WHERE HostFileName = ? AND FileSize = ? "
                               "AND FileHash = ? ORDER BY OrderImportIdCode DESC LIMIT 1")
                    .arg(table("OrderImports")),
                {file.name, file.size, file.sha256});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

void recordImport(const DbConnection& db, const HostFileStamp& file, int lines)
{
    db.exec(QStringLiteral("INSERT INTO %1 (HostFileName, FileSize, FileHash, ImportedLines, HandledAt) "
                           "VALUES (?, ?, ?, ?, ?)")
                .arg(table("OrderImports")),
            {file.name, file.size, file.sha256, lines,
             Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1 could not be read: %2").arg(path, file.errorString()));
    const qint64 size = file.size();
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError || contents.size() != size)
        throw Error(QStringLiteral("%1 could not be read whole: %2").arg(path, file.errorString()));
    return contents;
}

// Where the lines still to import are written before they take the order file's name.
QString remainderPath(const QString& path)
{
    return path + QStringLiteral(".remaining");
}

// Replaces the order file by `rest`, keeping the original under its time-stamped name.
// The rest is written whole under its own name first and takes the file's name last,
// so a stop at any point leaves either the original or the rest findable.
void replaceByRemainder(const QString& path, const QByteArray& rest)
{
    if (rest.trimmed().isEmpty()) {
        setAsideHostFile(path);
        return;
    }
    writeHostFileContents(remainderPath(path), rest);
    setAsideHostFile(path);
    if (!QFile::rename(remainderPath(path), path))
        throw Error(QStringLiteral("%1 could not be renamed to %2").arg(remainderPath(path), path));
}

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The ordered quantity: blank, or a whole number of 0 or more.
std::optional<QVariant> quantityOf(const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    bool whole = false;
    const int quantity = text.toInt(&whole);
    if (!whole || quantity < 0)
        return std::nullopt;
    return QVariant(quantity);
}

const QString addFailure = QStringLiteral("Add to IvOrders failure");

// The dealers and templates of the codes met so far in one import: an order file
// names the same few codes on thousands of lines.
struct CodeLookups
{
    QHash<QString, std::optional<int>> dealers;
    QHash<QString, std::optional<OrderedTemplate>> templates;

    template <typename T, typename Find>
    static const T& find(QHash<QString, T>& found, const QString& code, Find&& lookUp)
    {
        auto it = found.find(code);
        if (it == found.end())
            it = found.insert(code, lookUp());
        return *it;
    }
};

// Reads one line into the order lines `rows` to add and `outcome`; returns why the
// import stops here, empty when it goes on.
QString importLine(DataModule& dm, const QString& line, CodeLookups& lookups, QList<QVariantMap>& rows,
                   OrderImportOutcome& outcome)
{
    if (line.trimmed().isEmpty())
        return {};
    const DbConnection& db = dm.connection();
    const QString code = vura::readField(line, DealerCode);
    const std::optional<int> dealer =
        CodeLookups::find(lookups.dealers, code, [&] { return dealerOfZebCode(db, code); });
    if (!dealer)
        return QStringLiteral("Invalid CMF:") + code;
    const QString tagCode = vura::readField(line, TagCode);
    const std::optional<OrderedTemplate> plate =
        CodeLookups::find(lookups.templates, tagCode, [&] { return templateOfTagCode(db, tagCode); });
    if (!plate)
        return QStringLiteral("Invalid Tag Code:") + tagCode;
    if (plate->retired) {
        ++outcome.skipped;
        return {};
    }
    const std::optional<QVariant> quantity = quantityOf(vura::readField(line, Quantity));
    const QDate orderDate = QDate::fromString(vura::readField(line, OrderDay), QStringLiteral("yyyyMMdd"));
    if (!quantity || !orderDate.isValid())
        return addFailure;
    rows.append({{field::DealerID, *dealer},
                 {field::IvTemplateID, plate->key},
                 {field::IvDescription, textOrNull(plate->description)},
                 {field::POnum, textOrNull(vura::readField(line, PurchaseOrder))},
                 {field::OrderDate, orderDate},
                 {field::OrderQty, *quantity},
                 {field::IvTagCode, textOrNull(tagCode)},
                 {field::CMF, textOrNull(code)},
                 {field::ClerkID, textOrNull(vura::readField(line, HostClerk))},
                 {field::RAVDealerID, textOrNull(vura::readField(line, StateDealerId))}});
    ++outcome.imported;
    return {};
}

} // namespace

QString orderFileName()
{
    return QStringLiteral("DVINVOrder");
}

void finishPendingOrderImport(DataModule& dm, const QString& reportsFolder)
{
    const QString path = hostFilePath(reportsFolder, orderFileName());
    if (!QFile::exists(path)) {
        if (QFile::exists(remainderPath(path)) && !QFile::rename(remainderPath(path), path))
            throw Error(QStringLiteral("%1 could not be renamed to %2").arg(remainderPath(path), path));
        return;
    }
    const QByteArray contents = readWhole(path);
    const std::optional<int> handled = importedLines(dm.connection(), stampOf(orderFileName(), contents));
    if (handled)
        replaceByRemainder(path, remainderOf(contents, *handled));
}

OrderImportOutcome importNewOrders(DataModule& dm, const QString& reportsFolder,
                                   const std::function<void(int position, int lines)>& progress)
{
    // Orders a Get All received but has not yet written are added first, so that the
    // file read here is the one the database knows.
    finishPendingOrders(dm, reportsFolder);
    finishPendingOrderImport(dm, reportsFolder);
    OrderImportOutcome outcome;
    const QString path = hostFilePath(reportsFolder, orderFileName());
    if (!QFile::exists(path))
        return outcome;
    outcome.fileFound = true;
    const QByteArray contents = readWhole(path);
    const QList<FileLine> lines = fileLines(contents);
    outcome.lines = lines.size();
    // The lines are checked before the transaction opens: the progress may let the
    // screen repaint (and timers run), which must never happen inside a transaction.
    int handled = 0;
    CodeLookups lookups;
    QList<QVariantMap> rows;
    for (; handled < lines.size(); ++handled) {
        outcome.error = importLine(dm, lines[handled].text, lookups, rows, outcome);
        if (!outcome.error.isEmpty())
            break;
        if (progress)
            progress(handled + 1, lines.size());
    }
    dm.runCommand([&] {
        // Saved together: the view then reads its rows again once, not once a line.
        dm.orderLines().insertMany(rows);
        if (handled > 0)
            recordImport(dm.connection(), stampOf(orderFileName(), contents), handled);
    });
    // The lines are committed with the record of how far the file was imported: the
    // file steps follow, and finishPendingOrderImport does them when they are cut short.
    if (handled > 0)
        replaceByRemainder(path, remainderOf(contents, handled));
    return outcome;
}

} // namespace dv
