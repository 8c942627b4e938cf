#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

class DataModule;

// Host files whose name begins with this, in any case, are title files.
inline const QString kTitleFilePrefix = QStringLiteral("DVTITLE");

// Whether `name` is a title file's name.
bool isTitleFileName(const QString& name);

// The date a title file's name carries: the piece after the first "." begins with
// eight digits, year, month and day (DVTITLE.yyyymmdd). Empty when there is no such
// valid date.
std::optional<QDate> titleFileDate(const QString& name);

// Why a title file name cannot be registered; empty when it can.
QString titleFileRefusal(const QString& name);

// A title file that was not registered, and why.
struct RefusedTitleFile
{
    QString name;
    QString reason;
};

// What registering the fetched title files did.
struct TitleFileResult
{
    QStringList registered;
    QList<RefusedTitleFile> refused;
};

// Records each fetched title file in TitlePrn for printing: the row whose HostFileName
// equals the name without regard to case (printed or not) is offered again, else a
// row is added; its date comes from the name, Printed is cleared and PrintDate
// emptied. A name without its date, or longer than HostFileName holds, is refused
// with its reason and the others are still registered. Each file is one transaction.
TitleFileResult registerTitleFiles(DataModule& dm, const QStringList& names);

} // namespace dv
