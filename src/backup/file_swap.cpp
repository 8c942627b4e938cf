/*
 * Swaps staged files into the data directory in an order that a kill can recover from. A marker is
 * written atomically, each live file goes under previous/ and its staged file moves in, then the
 * marker is rewritten as swapped and the staging removed. Any failure undoes the moves. At
 * start-up, finishPending reads the marker and either completes or reverses a swap the process
 * left unfinished.
 */
#include "backup/file_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dv {

namespace {

const QString kSwapping = QStringLiteral("swapping");
const QString kSwapped = QStringLiteral("swapped");

bool moveFile(const QString& from, const QString& to)
{
    // Parent folders are made first, and an existing target is removed because QFile::rename does
    // not overwrite.
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    return QFile::rename(from, to);
}

} // namespace

FileSwap::FileSwap(const QString& root, const QString& stagingFolder) : m_root(root), m_staging(stagingFolder)
{
    if (!m_root.endsWith(QLatin1Char('/')))
        m_root += QLatin1Char('/');
    if (!m_staging.endsWith(QLatin1Char('/')))
        m_staging += QLatin1Char('/');
}

bool FileSwap::writeMarker(const QString& phase, const QStringList& names) const
{
    // QSaveFile writes to a temporary file and renames it on commit, so the marker is either the
    // old one or the complete new one, never half written.
    QSaveFile marker(m_root + markerName());
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QStringList lines = QStringList{phase, m_staging} + names;
    marker.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return marker.commit();
}

bool FileSwap::moveAside(const QString& name) const
{
    const QString live = m_root + name;
    // A live file that does not exist counts as moved aside.
    return !QFileInfo::exists(live) || moveFile(live, m_staging + QStringLiteral("previous/") + name);
}

bool FileSwap::moveIn(const QString& name) const
{
    const QString staged = newFolder() + name;
    return !QFileInfo::exists(staged) || moveFile(staged, m_root + name);
}

bool FileSwap::swapIn(const QStringList& names)
{
    // Each name is marked "+" when a staged file replaces it, "-" when it is only
    // moved aside, so that an undo never removes a live file it did not replace.
    QStringList marked;
    for (const QString& name : names)
        marked.append((QFileInfo::exists(newFolder() + name) ? QLatin1Char('+') : QLatin1Char('-')) + name);
    if (!writeMarker(kSwapping, marked))
        return false;
    for (const QString& name : names) {
        if (!moveAside(name) || !moveIn(name)) {
            // Undoing the whole list handles names not yet reached: they have nothing under
            // previous/ and their staged file is still in new/, so undo leaves them alone.
            undo(marked);
            return false;
        }
    }
    if (!writeMarker(kSwapped, marked)) {
        // Until this second marker is committed, the marker still says swapping, so undoing here
        // matches what the next start would do.
        undo(marked);
        return false;
    }
    finish();
    return true;
}

void FileSwap::undo(const QStringList& marked) const
{
    for (const QString& entry : marked) {
        const bool replaced = entry.startsWith(QLatin1Char('+'));
        const QString name = entry.mid(1);
        const QString live = m_root + name;
        const QString previous = m_staging + QStringLiteral("previous/") + name;
        // A saved previous file always wins. Otherwise a "+" name whose staged file was moved in
        // had no live file before, so it is deleted.
        if (QFileInfo::exists(previous))
            moveFile(previous, live);
        else if (replaced && !QFileInfo::exists(newFolder() + name))
            QFile::remove(live); // a file the archive added: it was not there before
    }
    QFile::remove(m_root + markerName());
    QDir(m_staging).removeRecursively();
}

void FileSwap::finish() const
{
    QFile::remove(m_root + markerName());
    QDir(m_staging).removeRecursively();
}

QString FileSwap::finishPending(const QString& root)
{
    QFile marker(QDir(root).filePath(markerName()));
    if (!marker.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines =
        QString::fromUtf8(marker.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    marker.close();
    // A marker with no staging line cannot drive an undo; it is dropped and nothing else is
    // touched.
    if (lines.size() < 2) {
        marker.remove();
        return {};
    }
    const FileSwap swap(root, lines.at(1));
    // Any phase other than swapped, including an unexpected word, is undone.
    if (lines.first() == kSwapped) {
        swap.finish();
        return QStringLiteral("An interrupted restore was completed.");
    }
    swap.undo(lines.mid(2));
    return QStringLiteral("An interrupted restore was undone; the agency's data is as before it.");
}

} // namespace dv
