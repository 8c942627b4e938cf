#pragma once

#include "inventory/sequence_control.h"
#include "report/page_model.h"

#include <optional>

namespace dv {

class Prompter;
class TableCursor;

// The steps of a title print run that come before the accounting.

// The title file of the current row of a TitlePrn view, in the reports folder. The
// name comes from the host: one that would lead out of the folder is refused with a
// dv::Error naming it. A file that is not there: error "Can't find title file",
// and none is returned.
std::optional<PrintedTitleFile> findTitleFile(const TableCursor& titles, const QString& reportsFolder,
                                              Prompter& prompter);

// Reads the file as it is now (its bytes are kept in `file`) and lays it out, one
// page per title; a file that cannot be read raises "Missing Title File: <path>".
report::Document renderTitleRun(PrintedTitleFile& file);

// "Re-print feature disabled", "Begin Printing ?" and "Choose a printed title file
// and try again".
QString reprintDisabledText();
QString beginPrintingText();
QString choosePrintedFileText();
// The refusal of a print run on a machine without a printer.
QString noTitlePrinterText();

} // namespace dv
