#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

struct zip;

namespace dv {

// One file of a zip archive as libzip reports it.
struct ZipEntryInfo
{
    qint64 index = 0;
    QString name; // the stored name, folders separated by "/"
    QDateTime modified;
    qint64 size = 0;
    qint64 packed = 0;
};

// A file to put into an archive under a stored name.
struct ZipSourceFile
{
    QString path;
    QString entryName;
    qint64 size = 0;
};

// An archive opened for reading (libzip, with its consistency check). A failure
// to open leaves isOpen() false and status() saying why (backup_status numbers).
class ZipReader
{
public:
    explicit ZipReader(const QString& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    int status() const { return m_status; }
    QList<ZipEntryInfo> entries() const;

    // Copies an entry into `target`, reading it through so that libzip checks its
    // CRC; an entry whose length differs from its declared size is ArchiveCorrupted
    // too, and one longer than declared stops at that size. `bytesDone` follows the copy. Returns a
    // backup_status number.
    int extract(qint64 index, const QString& target, const std::function<void(qint64)>& bytesDone = {}) const;
    // Reads an entry through and checks its CRC and size, writing nothing.
    int check(qint64 index) const;

private:
    int copyEntry(qint64 index, const std::function<bool(const char*, qint64)>& sink,
                  const std::function<void(qint64)>& bytesDone) const;

    zip* m_zip = nullptr;
    int m_status = 0;
};

// Adds `files` to the archive at `archivePath` (created when missing; entries of the
// same name are replaced), deflated at level 6 except for the extensions that are
// already compressed, which are stored. `progress` gets the stored entry's name and
// the fraction done of it, while libzip writes. Returns a backup_status number.
int writeZip(const QString& archivePath, const QList<ZipSourceFile>& files,
             const std::function<void(const QString& entryName, double fraction)>& progress);

// Whether a file of this name is stored without compression.
bool isStoredUncompressed(const QString& fileName);

} // namespace dv
