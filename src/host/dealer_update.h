#pragma once

#include "core/errors.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace dv {

class DataModule;
class LogFile;

// The dealer file the host sends: one dealer a line, fields cut at "|".
inline const QString kDealerFileName = QStringLiteral("DVDealer.txt");
inline const QString kDealerUpdateStatus = QStringLiteral("Updating Dealer Info. Records");
inline const QString kDealerUpdateDoneStatus = QStringLiteral("Update Complete");

// A line of the dealer file that cannot be applied; the message names the line. Thrown
// before anything is changed.
class DealerFileError : public Error
{
public:
    using Error::Error;
};

// One checked line of the dealer file.
struct DealerLine
{
    int lineNumber = 0; // counted from 1 in the file
    QString text;       // the line as it stands
    QStringList fields; // the 13 fields, blanks stripped; missing trailing fields empty

    QString zebCode() const { return fields.value(0); }
    QString installDateText() const { return fields.value(11); }
};

// The install date of a dealer line: MM/dd/yyyy or yyyy-MM-dd, either one optionally
// followed by a blank and a time. Empty when the text is empty or no such date.
std::optional<QDate> dealerInstallDate(const QString& text);

// The lines of a dealer file's text (lines end with CR LF or LF; blank lines are
// skipped), each checked: a ZEB code, at most 13 fields, and every value fitting its
// dealer field. Throws DealerFileError naming the first bad line.
QList<DealerLine> readDealerLines(const QString& text);

// What applying the dealer file did.
struct DealerUpdateResult
{
    bool fileFound = false;
    int added = 0;
    int changed = 0;
    QStringList removed;      // "<ZEB code> <name>" of each dealer removed
    QStringList kept;         // "<ZEB code> <name> (<what it still has>)" of each unlisted dealer kept
    QStringList undatedLines; // lines whose install date could not be read, as logged
    QString setAsidePath;     // where the applied file now lies

    // The clerk's account of the update, one fact a line.
    QString summary() const;
};

// Reports the steps of the update: a status text and the progress over the lines.
struct DealerUpdateProgress
{
    std::function<void(const QString& status)> status;
    std::function<void(int position, int maximum)> position;
};

// Applies DVDealer.txt from `reportsFolder` when it is there: reads and checks the
// whole file first (a bad line throws DealerFileError and changes nothing), then, in
// one transaction, adds or updates a dealer for each line (matched by its ZEB code)
// and, when `removeUnlisted`, deletes with their contacts the dealers whose code the
// file does not list (codes compared without case) unless they still have groups,
// orders or document-tracking records; those are kept and reported. A failure in the
// transaction throws dv::Error and changes nothing. After the commit the file is set
// aside under its time-stamped name and each line whose install date could not be read
// is written to `log`.
DealerUpdateResult applyDealerUpdateFile(DataModule& dm, const QString& reportsFolder, const LogFile& log,
                                         bool removeUnlisted, const DealerUpdateProgress& progress = {});

} // namespace dv
