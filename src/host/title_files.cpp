/*
 * Checks fetched host title files and records them in the TitlePrn table. registerTitleFiles opens
 * the title tables if they are not open yet, then runs each name through titleFileRefusal; names
 * that pass are written by registerTitleFile, which updates a row whose name matches regardless of
 * case or inserts a new one.
 */
#include "host/title_files.h"

#include "database/data_module.h"
#include "database/sql_dialect.h"

namespace dv {

namespace {

const QString kTitleTable = QStringLiteral("TitlePrn");
constexpr int kDateDigits = 8;

// The name length limit comes from the table definition, so it follows the schema's width for
// HostFileName.
int hostFileNameWidth()
{
    return tableDefinition(kTitleTable).field(field::HostFileName)->width;
}

// The row already registered under `name`, any case; 0 when none.
int registeredTitleFile(DataModule& dm, const QString& name)
{
    // Compares both sides in upper case; if several rows differ only in case, ORDER BY makes the
    // lowest key the one updated.
    QSqlQuery q = dm.connection().exec(
        QStringLiteral("SELECT %1 FROM %2 WHERE UPPER(%3) = UPPER(?) ORDER BY %1")
            .arg(tableDefinition(kTitleTable).key, SqlDialect::sqlName(kTitleTable), field::HostFileName),
        {name});
    return q.next() ? q.value(0).toInt() : 0;
}

void registerTitleFile(DataModule& dm, const QString& name, const QDate& date)
{
    TableCursor& titles = dm.titlesToPrint();
    const QVariantMap values{{field::HostFileName, name},
                             {field::TitleFileDate, date},
                             {field::Printed, false},
                             {field::PrintDate, QVariant()}};
    // The lookup and the write run inside the same command, so update-or-insert is decided on the
    // rows as they stand within it.
    dm.runCommand([&] {
        if (const int key = registeredTitleFile(dm, name))
            titles.update(key, values);
        else
            titles.insert(values);
    });
}

} // namespace

bool isTitleFileName(const QString& name)
{
    return name.startsWith(kTitleFilePrefix, Qt::CaseInsensitive);
}

std::optional<QDate> titleFileDate(const QString& name)
{
    // section(1, 1) takes the text between the first and second dot; a name without a dot gives an
    // empty piece and so no date. Text after the eight digits is ignored.
    const QString piece = name.section(QLatin1Char('.'), 1, 1);
    const QString digits = piece.left(kDateDigits);
    // Demands eight ASCII digits before parsing; "12345678" passes this test but fails below,
    // because month 56 gives an invalid date.
    if (digits.size() != kDateDigits || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return std::nullopt;
    const QDate date = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString titleFileRefusal(const QString& name)
{
    // Length is tested first, so a name that is too long and also has no date gets only the length
    // reason.
    if (name.size() > hostFileNameWidth())
        return QStringLiteral("The title file name %1 is longer than the %2 characters a title file name may "
                              "have; the file is not registered for printing.")
            .arg(name)
            .arg(hostFileNameWidth());
    if (!titleFileDate(name))
        return QStringLiteral("The title file name %1 has no date after its \".\" (%2.yyyymmdd); the file is "
                              "not registered for printing.")
            .arg(name, kTitleFilePrefix);
    return {};
}

TitleFileResult registerTitleFiles(DataModule& dm, const QStringList& names)
{
    TitleFileResult result;
    // Tables are opened only when not already open; if that fails, the throw comes before any name
    // is handled.
    if (!dm.titlesToPrint().isOpen() && !dm.openTitlePrintTables())
        throw Error(QStringLiteral("The title file table cannot be opened; no title file was registered."));
    for (const QString& name : names) {
        if (const QString refusal = titleFileRefusal(name); !refusal.isEmpty()) {
            result.refused.append({name, refusal});
            continue;
        }
        // titleFileDate has a value here, because titleFileRefusal returned empty only after that
        // same test passed.
        registerTitleFile(dm, name, *titleFileDate(name));
        result.registered.append(name);
    }
    return result;
}

} // namespace dv
