#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace dv {

class Prompter;

// "ZEB &Host": the clerk chooses a host report file and sees it in the report
// preview, with Print and Save as PDF.
//   printHostReport(*ctx.prompter, ctx.environment->reportsFolder(), &main);

// Sets up the dialog the file is chosen in: "Print ZEB Host Report", starting in
// `reportsFolder`, showing "dvreports.*" files; only an existing file can be chosen.
void setUpHostReportDialog(QFileDialog& dialog, const QString& reportsFolder);

// Asks for the file, then previews it; Cancel ends the command. A file that cannot
// be read, or holds nothing to print, is named in a message.
void printHostReport(Prompter& prompter, const QString& reportsFolder, QWidget* parent);

// Previews the host report file at `path` (the command after the file was chosen).
void previewHostReport(Prompter& prompter, const QString& path, QWidget* parent);

} // namespace dv
