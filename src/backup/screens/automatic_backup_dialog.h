#pragma once

#include "backup/automatic_backup_settings.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace dv {

struct AppContext;
class Prompter;

// "Automatic Backup": the folder, file prefix and time of day of the automatic
// backup. "Close" stores them; closing the window any other way stores nothing.
class AutomaticBackupDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks for a folder, starting at the one given; empty when cancelled.
    using FolderChooser = std::function<QString(const QString& start)>;

    AutomaticBackupDialog(const AutomaticBackupSettings& settings, Prompter& prompter,
                          QWidget* parent = nullptr);

    // The folder-selection dialog the folder button opens (tests replace it).
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    AutomaticBackupSettings settings() const;

    QLineEdit* folderBox() const { return m_folder; }
    QPushButton* browseButton() const { return m_browse; }
    QLineEdit* prefixBox() const { return m_prefix; }
    QSpinBox* hourBox() const { return m_hour; }
    QSpinBox* minuteBox() const { return m_minute; }
    QComboBox* amPmList() const { return m_amPm; }
    QPushButton* closeButton() const { return m_close; }

private:
    void browse();

    FolderChooser m_chooseFolder;
    QLineEdit* m_folder;
    QPushButton* m_browse;
    QLineEdit* m_prefix;
    QSpinBox* m_hour;
    QSpinBox* m_minute;
    QComboBox* m_amPm;
    QPushButton* m_close;
};

// "Setup Automatic Backup": the dialog over `parent` with the stored settings; after
// "Close" they are stored and the running schedule goes by them from now on.
void setUpAutomaticBackup(AppContext& ctx, QWidget* parent);

} // namespace dv
