#pragma once

#include <QString>
#include <QStringList>

namespace dv {

// Puts a set of staged files in place of the live ones so that a kill at any moment
// can be finished or undone at the next start. Files are named relative to `root`
// (the application data directory); the staging folder holds the new files under
// "new/" and receives the live ones under "previous/". A marker file in `root`
// records the set and whether every file is in place: while it says "swapping" the
// next start undoes the swap, once it says "swapped" the next start finishes it.
class FileSwap
{
public:
    FileSwap(const QString& root, const QString& stagingFolder);

    static QString markerName() { return QStringLiteral("Restore.pending"); }
    QString newFolder() const { return m_staging + QStringLiteral("new/"); }

    // Swaps `names` in (a name without a staged file is only moved aside, such as a
    // stale journal). True when every file is in place; otherwise everything has
    // been put back as it was.
    bool swapIn(const QStringList& names);

    // At start-up: finishes or undoes a swap that a killed program left half done.
    // Returns what was done, or an empty text when there was nothing to do.
    static QString finishPending(const QString& root);

private:
    bool writeMarker(const QString& phase, const QStringList& names) const;
    bool moveAside(const QString& name) const;
    bool moveIn(const QString& name) const;
    void undo(const QStringList& marked) const;
    void finish() const;

    QString m_root;
    QString m_staging;
};

} // namespace dv
