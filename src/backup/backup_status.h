#pragma once

#include <QString>

namespace dv {

// The status numbers of a backup, a restore and the reading of an archive: 0 is
// success, 40 a success with some non-database files skipped, anything else a
// failure. The numbers below 400 are the zip kit's long-standing numbers (their
// texts are known to the clerks); 410 and up are this program's own.
namespace backup_status {

enum : int {
    Ok = 0,
    SomeFilesSkipped = 40,
    ArchiveCorrupted = 110,
    OutOfMemory = 120,
    DiskFull = 150,
    Busy = 180,
    Aborted = 190,
    TestFailed = 200,
    TemporaryFileProblem = 280,
    CannotAccess = 400,
    DatabaseNotSaved = 410,
    UnsafeEntries = 420,
    NoDatabaseEntry = 430,
    SwapFailed = 440,
    NotAnAgency = 450,
    NoRoom = 460,
    OtherError = 999,
};

inline bool succeeded(int status)
{
    return status == Ok || status == SomeFilesSkipped;
}

// The status a libzip error code stands for; `systemError` is libzip's errno.
int fromZipError(int zipError, int systemError = 0);

// What a status means, as a message of the archive listing: `doing` is the work
// ("reading archive contents"). Empty for the statuses that show nothing.
QString message(int status, const QString& doing);
// Whether message() of `status` is an error (otherwise it is information).
bool isErrorMessage(int status);

// The reasons a file is skipped, 0 to 6, and their texts.
enum SkipReason { FileNotFound = 0, UnknownMethod, BadCrc, UpToDate, CannotOpen, BadPassword, Corrupted };
QString skipReasonText(int reason);

} // namespace backup_status
} // namespace dv
