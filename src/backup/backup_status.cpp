/*
 * Maps libzip error codes to the program's status numbers, and status numbers to the texts an
 * archive listing shows. It also gives the text of each reason a file is skipped.
 */
#include "backup/backup_status.h"

#include <QStringList>
#include <cerrno>
#include <zip.h>

namespace dv::backup_status {

int fromZipError(int zipError, int systemError)
{
    // Codes not listed here fall to OtherError (999), which message() shows as the general error
    // text.
    switch (zipError) {
    case ZIP_ER_OK:
        return Ok;
    // These codes all describe an archive that cannot be read as a valid zip, so they share the
    // corruption status and its advice to use Fix.
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZIPCLOSED:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPNOTSUPP:
        return ArchiveCorrupted;
    case ZIP_ER_MEMORY:
        return OutOfMemory;
    case ZIP_ER_TMPOPEN:
        return TemporaryFileProblem;
    // Cancellation becomes Aborted, which isErrorMessage() reports as information, not as an
    // error.
    case ZIP_ER_CANCELLED:
        return Aborted;
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
        // Write, close and rename failures are split by errno, so fromZipError(ZIP_ER_WRITE,
        // ENOSPC) gives DiskFull (150) and any other errno gives CannotAccess (400).
        return systemError == ENOSPC ? DiskFull : CannotAccess;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_NOENT:
    case ZIP_ER_EXISTS:
    case ZIP_ER_SEEK:
        // The open, read and lookup codes use the same errno split as the write codes above.
        return systemError == ENOSPC ? DiskFull : CannotAccess;
    default:
        return OtherError;
    }
}

QString message(int status, const QString& doing)
{
    switch (status) {
    // These bare numbers, like Ok, produce no text.
    case Ok:
    case 10:
    case 30:
    case 140:
    case 100:
        return {};
    case SomeFilesSkipped:
        return QStringLiteral("Some files were skipped while %1.").arg(doing);
    case ArchiveCorrupted:
    // 160 shares the corruption text.
    case 160:
        return QStringLiteral("The archive file is corrupted. Try using the Fix option on it.");
    case OutOfMemory:
        return QStringLiteral("Ran out of memory while %1.").arg(doing);
    case DiskFull:
        return QStringLiteral("Disk full while %1.").arg(doing);
    case Busy:
        return QStringLiteral("Another application is currently performing a similar task. Wait until the "
                              "other application has completed its operation.");
    case Aborted:
        return QStringLiteral("The %1 operation was aborted.").arg(doing);
    case TestFailed:
        return QStringLiteral("Test failed - Errors in the archive.");
    case 210:
        return QStringLiteral("No files ended up being tested in the archive.");
    case 240:
        return QStringLiteral("The XCDZIP.DLL or the XCDUNZIP.DLL file could not be found.");
    case TemporaryFileProblem:
        return QStringLiteral("Problem with the temporary file.");
    case 350:
        return QStringLiteral("Attempt to remove parent directory.");
    case 370:
        return QStringLiteral("Names repeated in archive after discarding pathnames.");
    case 380:
        return QStringLiteral(
            "Could not update the Zip archive date. Archive only contains directories or is "
            "empty.");
    case CannotAccess:
        return QStringLiteral("Could not access the Zip file or one of the files to process.");
    case DatabaseNotSaved:
        return QStringLiteral("The agency database could not be read into the archive.");
    case UnsafeEntries:
        return QStringLiteral(
            "The archive holds files that do not belong in the agency's folders; nothing was "
            "restored.");
    case NoDatabaseEntry:
        return QStringLiteral("The archive holds no agency database; nothing was restored.");
    case NotAnAgency:
        return QStringLiteral("The archive's database is not an agency database; nothing was restored.");
    case NoRoom:
        return QStringLiteral(
            "There is not enough free space for the archive's files; nothing was restored.");
    case SwapFailed:
        return QStringLiteral(
            "The restored files could not be put in place; the agency's data is as before.");
    default:
        // Zero or negative statuses give an empty text. Any other unlisted status, such as
        // OtherError, gets the general sentence with `doing` inserted.
        return status <= 0 ? QString()
                           : QStringLiteral("An error occurred while %1 the specified files.").arg(doing);
    }
}

bool isErrorMessage(int status)
{
    // Only 40 and 190 count as information. Every other status counts as an error, including Ok,
    // whose message is empty.
    return status != SomeFilesSkipped && status != Aborted;
}

QString skipReasonText(int reason)
{
    // The order matches SkipReason, 0 to 6. The list is built once, on the first call.
    static const QStringList texts = {
        QStringLiteral("File not found"),      QStringLiteral("Unknown compression method"),
        QStringLiteral("Has a bad CRC"),       QStringLiteral("It is already up to date"),
        QStringLiteral("Unable to open file"), QStringLiteral("Invalid/No password for encrypted file"),
        QStringLiteral("File is corrupted")};
    // Reasons outside 0 to 6, such as -1 or 7, give an empty text.
    return reason >= 0 && reason < texts.size() ? texts.at(reason) : QString();
}

} // namespace dv::backup_status
