/*
 * Lets the clerk pick a host report file and see it in the report preview. printHostReport
 * prepares a modal file chooser through setUpHostReportDialog and passes the first chosen file to
 * previewHostReport, which reads it, stops with a message if it cannot be read or is empty, and
 * otherwise builds the report and opens the preview.
 */
#include "host/screens/host_report_command.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "host/host_report.h"
#include "report/screens/report_preview.h"

#include <QFileDialog>
#include <QFileInfo>

namespace dv {

void setUpHostReportDialog(QFileDialog& dialog, const QString& reportsFolder)
{
    dialog.setWindowTitle(QStringLiteral("Print ZEB Host Report"));
    dialog.setDirectory(reportsFolder);
    dialog.setNameFilter(hostReportFilter());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
}

void printHostReport(Prompter& prompter, const QString& reportsFolder, QWidget* parent)
{
    QFileDialog dialog(parent);
    setUpHostReportDialog(dialog, reportsFolder);
    // Cancel, or an accepted dialog that selected nothing, ends the command without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    previewHostReport(prompter, dialog.selectedFiles().first(), parent);
}

void previewHostReport(Prompter& prompter, const QString& path, QWidget* parent)
{
    HostReportText text;
    try {
        // A read failure is reported through prompter.error and no preview opens.
        text = readHostReport(path);
    } catch (const Error& e) {
        prompter.error(e.message());
        return;
    }
    if (text.lines.isEmpty()) {
        // The message names only the file, without its folder.
        prompter.information(QStringLiteral("The host report %1 is empty; there is nothing to print.")
                                 .arg(QFileInfo(path).fileName()));
        return;
    }
    previewReport(hostReport(path, text), prompter, parent);
}

} // namespace dv
