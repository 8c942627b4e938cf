/*
 * Prepares a title print run. findTitleFile resolves the current TitlePrn row's host file in the
 * reports folder, and renderTitleRun reads that file and lays it out. The remaining functions
 * return the fixed texts the print screens show.
 */
#include "inventory/title_print_run.h"

#include "core/prompter.h"
#include "database/field_names.h"
#include "database/table_cursor.h"
#include "host/host_file_names.h"
#include "inventory/title_renderer.h"

#include <QFileInfo>

namespace dv {

std::optional<PrintedTitleFile> findTitleFile(const TableCursor& titles, const QString& reportsFolder,
                                              Prompter& prompter)
{
    // With no current row, none is returned without any message.
    if (!titles.hasCurrent())
        return std::nullopt;
    PrintedTitleFile file;
    file.titleId = titles.currentKey();
    file.hostFileName = titles.value(field::HostFileName).toString();
    file.fileDate = titles.value(field::TitleFileDate).toDate();
    file.path = hostFilePath(reportsFolder, file.hostFileName);
    if (!QFileInfo(file.path).isFile()) {
        prompter.error(QStringLiteral("Can't find title file"));
        return std::nullopt;
    }
    return file;
}

report::Document renderTitleRun(PrintedTitleFile& file)
{
    // The bytes are kept in `file`, so later steps use exactly what was rendered.
    file.contents = readTitleFile(file.path);
    return renderTitleFile(parseTitleFile(file.contents), file.hostFileName);
}

QString reprintDisabledText()
{
    return QStringLiteral("Re-print feature disabled");
}

QString beginPrintingText()
{
    return QStringLiteral("Begin Printing ?");
}

QString noTitlePrinterText()
{
    return QStringLiteral("Titles are printed on the title forms in the printer; no printer is set up.");
}

QString choosePrintedFileText()
{
    return QStringLiteral("Choose a printed title file and try again");
}

} // namespace dv
