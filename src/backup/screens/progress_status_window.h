#pragma once

#include "backup/backup_progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace dv {

class Prompter;

// "Backup Progress Status" or "Restore Progress Status": the archive's path, then the
// file being worked on, its size and "n of m files", then the bars of the file and of
// the whole job. It repaints as the job reports, since the job runs on this thread.
class ProgressStatusWindow : public QDialog, public BackupProgress
{
    Q_OBJECT

public:
    enum class Job { Backup, Restore };

    ProgressStatusWindow(Job job, const QString& archivePath, Prompter& prompter, QWidget* parent = nullptr);

    static QString caption(Job job);

    void fileStarted(const QString& fileName, qint64 size, int number, int count) override;
    void percentages(int file, int whole) override;

    QString archivePathText() const;
    QString fileNameText() const;
    QString sizeText() const;
    QString countText() const;
    int filePercent() const;
    int wholePercent() const;

private:
    void repaintNow();

    QLabel* m_archive;
    QLabel* m_fileName;
    QLabel* m_size;
    QLabel* m_count;
    QProgressBar* m_fileBar;
    QProgressBar* m_wholeBar;
};

} // namespace dv
