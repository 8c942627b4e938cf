#pragma once

#include "backup/archive_listing.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace dv {

class Prompter;

// The files of one archive: name, date, time, size, packed size, ratio and stored
// folder, every entry listed. Read when the window shows (a reading problem is
// shown as its message), emptied when it hides.
class ArchiveListingWindow : public QDialog
{
    Q_OBJECT

public:
    ArchiveListingWindow(const QString& archivePath, Prompter& prompter, QWidget* parent = nullptr);

    QTableView* view() const { return m_view; }
    const ArchiveListingModel& listing() const { return m_listing; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void readListing();

    QString m_archivePath;
    Prompter& m_prompter;
    ArchiveListingModel m_listing;
    QTableView* m_view = nullptr;
    QPushButton* m_exit = nullptr;
};

} // namespace dv
