#include "backup/job_lock.h"

#include "backup/file_swap.h"
#include "core/app_environment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace dv {

namespace {

const QString kArchiveNote = QStringLiteral("archive.txt");

// A folder this young without a lock file may be a job that is only now taking it.
constexpr int kUnlockedGraceSeconds = 60;

// The zip kit's temporary file for `archivePath`: its name, a dot and six characters.
QStringList partialArchives(const QString& archivePath)
{
    const QFileInfo target(archivePath);
    const QRegularExpression partial(QStringLiteral("^") + QRegularExpression::escape(target.fileName()) +
                                     QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QStringList found;
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList({target.fileName() + QStringLiteral(".*")}, QDir::Files))
        if (partial.match(name).hasMatch())
            found.append(folder.filePath(name));
    return found;
}

// Removes `folder` when no running job holds it, with the partial archive it notes.
QStringList removeWhenStale(const QString& folder)
{
    const QString lockPath = QDir(folder).filePath(JobLock::lockName());
    if (!QFileInfo::exists(lockPath) &&
        QFileInfo(folder).lastModified().secsTo(QDateTime::currentDateTime()) < kUnlockedGraceSeconds)
        return {};
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0); // a long job is not stale; only a job whose process is gone
    if (!lock.tryLock(0))
        return {};
    QStringList removed;
    QFile note(QDir(folder).filePath(kArchiveNote));
    if (note.open(QIODevice::ReadOnly)) {
        for (const QString& partial : partialArchives(QString::fromUtf8(note.readAll()).trimmed()))
            if (QFile::remove(partial))
                removed.append(partial);
        note.close();
    }
    lock.unlock();
    if (QDir(folder).removeRecursively())
        removed.append(folder);
    return removed;
}

} // namespace

JobLock::JobLock(const QString& folder) : m_lock(QDir(folder).filePath(lockName())), m_folder(folder)
{
    m_lock.setStaleLockTime(0);
    m_held = m_lock.tryLock(0);
}

void JobLock::noteArchive(const QString& archivePath) const
{
    QSaveFile note(QDir(m_folder).filePath(kArchiveNote));
    if (note.open(QIODevice::WriteOnly)) {
        note.write(QFileInfo(archivePath).absoluteFilePath().toUtf8());
        note.commit();
    }
}

QStringList removeStaleJobLeftovers(const AppEnvironment& environment)
{
    const QDir temporary(environment.temporaryFolder());
    QStringList folders;
    for (const QString& name :
         temporary.entryList({QStringLiteral("backup-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        folders.append(temporary.filePath(name));
    // The staging of a restore cut short is the next start's to finish or undo.
    if (!QFileInfo::exists(QDir(environment.applicationDataDirectory()).filePath(FileSwap::markerName())))
        folders.append(temporary.filePath(QStringLiteral("restore")));
    QStringList removed;
    for (const QString& folder : std::as_const(folders))
        if (QFileInfo(folder).isDir())
            removed += removeWhenStale(folder);
    return removed;
}

} // namespace dv
