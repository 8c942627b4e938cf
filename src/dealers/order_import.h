#pragma once

#include <QString>
#include <functional>

namespace dv {

class DataModule;

// What one import of the order file did.
struct OrderImportOutcome
{
    bool fileFound = false; // the reports folder held the order file
    int lines = 0;          // lines of the file read, blank ones included
    int imported = 0;       // order lines added
    int skipped = 0;        // lines of retired templates, dropped without an order line
    // Why the import stopped before the end: "Invalid CMF:<code>", "Invalid Tag
    // Code:<code>" or "Add to IvOrders failure"; empty when every line was handled.
    QString error;
};

// The name the host gives the order file: "DVINVOrder".
QString orderFileName();

// Imports DVINVOrder of `reportsFolder` into IvOrders, one order line per record,
// from the first line on. A line whose dealer code (field 2) is no dealer's ZEBCode,
// whose tag code (field 3) is no non-title template's IvTagCode, or whose values
// cannot be stored (a quantity that is not a whole number of 0 or more, an order date
// that is not a date) stops the import there; a line of a retired template is dropped.
// The lines before the stop are saved in one transaction that also records the file
// (name, size, SHA-256) and how many of its lines were handled; after the commit the
// original is set aside under its time-stamped name and DVINVOrder holds the lines
// from the failing one on (none: no DVINVOrder is left). A rewrite a crash left undone
// is finished first (finishPendingOrderImport), so no line is ever imported twice.
// `progress` gets the position of each line checked and the number of lines, before
// the transaction opens (it may let events run). A
// database error rolls the whole import back and goes on to the caller; the file then
// stays as it was.
OrderImportOutcome importNewOrders(DataModule& dm, const QString& reportsFolder,
                                   const std::function<void(int position, int lines)>& progress = {});

// Finishes the rewrite of DVINVOrder after an import whose commit was not followed by
// it (the program was stopped in between): when the file is one the database records
// as imported up to a line, the original is set aside and the file keeps only the
// lines after that one; when only the written remainder is there, it becomes
// DVINVOrder. Does nothing otherwise. Meant for the start-up. Throws dv::Error when a
// file cannot be written or renamed.
void finishPendingOrderImport(DataModule& dm, const QString& reportsFolder);

} // namespace dv
