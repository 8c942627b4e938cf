/*
 * Edits the automatic backup settings. The dialog fills the folder, the prefix and a 12-hour time
 * from the given settings, and lets the folder be picked through a replaceable chooser; settings()
 * reads the widgets back. setUpAutomaticBackup runs the dialog modally. Only when it is accepted
 * does it write the config and tell the running schedule.
 */
#include "backup/screens/automatic_backup_dialog.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/automatic_backup.h"
#include "core/clock.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dv {

namespace {

QSpinBox* makeNumberBox(int from, int to)
{
    auto* box = new QSpinBox;
    box->setRange(from, to);
    // Without wrapping, stepping past 12 or 59 stops at the end instead of jumping round.
    box->setWrapping(false);
    return box;
}

// The folder-selection dialog; its "Create New Folder" button makes a folder that
// does not exist yet.
AutomaticBackupDialog::FolderChooser folderDialog(QWidget* parent)
{
    // A new QFileDialog is built on each call. The non-native dialog limited to folders is the one
    // with the button that makes a new folder.
    return [parent](const QString& start) {
        QFileDialog dialog(parent, QStringLiteral("Backup Folder"), start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        // Cancel or an empty selection gives an empty text, which browse treats as no change.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
}

} // namespace

AutomaticBackupDialog::AutomaticBackupDialog(const AutomaticBackupSettings& settings, Prompter& prompter,
                                             QWidget* parent)
    : QDialog(parent), m_chooseFolder(folderDialog(this)),
      m_folder(makeTextField(QStringLiteral("Folder of the automatic backups"), 40)),
      m_browse(makeButton(QStringLiteral("..."), QStringLiteral("Choose the backup folder"))),
      m_prefix(makeTextField(QStringLiteral("First part of each automatic backup's file name"), 16)),
      m_hour(makeNumberBox(1, 12)), m_minute(makeNumberBox(0, 59)), m_amPm(new QComboBox),
      m_close(makeButton(QStringLiteral("Close"), QStringLiteral("Save the settings and close")))
{
    setWindowTitle(QStringLiteral("Automatic Backup"));
    // A tool window with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_browse->setMinimumWidth(0);
    m_browse->setMaximumWidth(40);
    m_amPm->addItems({QStringLiteral("AM"), QStringLiteral("PM")});

    auto* fileGroup = new QGroupBox;
    auto* fileForm = new QFormLayout(fileGroup);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(m_browse);
    fileForm->addRow(QStringLiteral("Backup Folder:"), folderRow);
    fileForm->addRow(QStringLiteral("File Prefix:"), m_prefix);
    auto* note = new QLabel(
        QStringLiteral("File name will be 'File Prefix' and date time stamp with '.Zip' extension."));
    note->setWordWrap(true);
    fileForm->addRow(note);

    auto* timeGroup = new QGroupBox;
    auto* timeRow = new QHBoxLayout(timeGroup);
    timeRow->addWidget(new QLabel(QStringLiteral("Time:")));
    timeRow->addWidget(m_hour);
    timeRow->addWidget(new QLabel(QStringLiteral("H")));
    timeRow->addWidget(m_minute);
    timeRow->addWidget(new QLabel(QStringLiteral("M")));
    timeRow->addWidget(m_amPm);
    timeRow->addStretch();

    auto* groups = new QVBoxLayout;
    groups->addWidget(fileGroup);
    groups->addWidget(timeGroup);
    m_close->setDefault(true);
    QLabel* status =
        makeStatusLine(QStringLiteral("Set the folder, file prefix and time of the automatic backup"));
    layOutDialog(this, groups, {m_close}, status);
    (new ScreenConventions(this, prompter, ScreenConventions::Kind::Dialog))->setStatusLine(status);

    m_folder->setText(settings.folder);
    m_prefix->setText(settings.prefix);
    // QSpinBox clamps values outside its range, so a stored hour of 0 shows as 1.
    m_hour->setValue(settings.time.hour);
    m_minute->setValue(settings.time.minute);
    // Index 1 is PM, the second item added above, and settings() reads it back the same way.
    m_amPm->setCurrentIndex(settings.time.pm ? 1 : 0);

    connectCommand(m_browse, &QPushButton::clicked, this, &AutomaticBackupDialog::browse);
    connectCommand(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

AutomaticBackupSettings AutomaticBackupDialog::settings() const
{
    // The widgets are read as they stand, so whatever was typed is returned unchecked.
    return {m_folder->text(),
            m_prefix->text(),
            {m_hour->value(), m_minute->value(), m_amPm->currentIndex() == 1}};
}

void AutomaticBackupDialog::browse()
{
    const QString folder = m_chooseFolder(m_folder->text());
    // The chosen folder is shown with the platform's separators, for example C:/Backups as
    // C:\Backups on Windows.
    if (!folder.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(folder));
}

void setUpAutomaticBackup(AppContext& ctx, QWidget* parent)
{
    AutomaticBackupDialog dialog(readAutomaticBackupSettings(*ctx.config, ctx.environment->archiveFolder()),
                                 *ctx.prompter, parent);
    // Any ending other than accept leaves the stored settings as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    writeAutomaticBackupSettings(*ctx.config, dialog.settings());
    // autoBackup may be absent. When it is there, it is told of the change together with the
    // current time.
    if (ctx.autoBackup)
        ctx.autoBackup->settingsChanged(Clock::currentDateTime());
}

} // namespace dv
