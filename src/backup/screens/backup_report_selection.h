#pragma once

#include "backup/archive_listing.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace dv {

class Prompter;

// "Backup Report Selection": the archives of the archive folder by name; "&OK" (or
// a double-click) chooses the selected one.
class BackupReportSelection : public QDialog
{
    Q_OBJECT

public:
    BackupReportSelection(const QList<ArchiveChoice>& choices, Prompter& prompter, QWidget* parent = nullptr);

    // The path of the chosen archive; empty when none is selected.
    QString chosenPath() const;
    QListWidget* list() const { return m_list; }

private:
    void acceptChoice();

    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace dv
