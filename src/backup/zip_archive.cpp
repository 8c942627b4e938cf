/*
 * Reads and writes zip archives through libzip, mapping libzip and system error codes to
 * backup_status values. Writing adds each file through a ReportingSource, a libzip source callback
 * that reads the file itself so it can report per-file progress; libzip pulls from these sources
 * only inside zip_close. Reading opens the archive with consistency checks and copies entries in
 * 256 KiB chunks through copyEntry, which extract and check share. copyEntry rejects any entry
 * whose unpacked length differs from the size in its headers.
 */
#include "backup/zip_archive.h"

#include "backup/backup_status.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cmath>
#include <limits>
#include <zip.h>

namespace dv {

namespace {

// Deflate level for compressed entries; the archive types listed in isStoredUncompressed are
// stored instead.
constexpr int kDeflateLevel = 6;

int statusOf(zip_error_t* error)
{
    return backup_status::fromZipError(zip_error_code_zip(error), zip_error_code_system(error));
}

// Reads the archive-level error left by the last failed libzip call on this archive.
int archiveStatus(zip* archive)
{
    return statusOf(zip_get_error(archive));
}

// A file as libzip reads it into the archive, telling how much of it has been read.
// libzip's own progress moves only from one entry to the next, so the compression of
// one big database would show no movement at all until it ended.
class ReportingSource
{
public:
    using Report = std::function<void(const QString&, double)>;

    // Size and modification time are read once here and returned on every STAT.
    ReportingSource(const ZipSourceFile& file, const Report& report)
        : m_file(file.path), m_entryName(file.entryName), m_report(report)
    {
        const QFileInfo info(file.path);
        m_size = info.size();
        m_mtime = info.lastModified().toSecsSinceEpoch();
        zip_error_init(&m_error);
    }
    ~ReportingSource() { zip_error_fini(&m_error); }

    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        // libzip passes back the state pointer given to zip_source_function, which is this object.
        return static_cast<ReportingSource*>(state)->run(data, length, command);
    }

private:
    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            return open();
        case ZIP_SOURCE_READ:
            return read(static_cast<char*>(data), qint64(length));
        case ZIP_SOURCE_CLOSE:
            m_file.close();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            st->size = zip_uint64_t(m_size);
            st->mtime = time_t(m_mtime);
            // STAT gives only size and mtime; libzip works out the CRC and the compressed size
            // from the data it reads.
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            // libzip sends FREE when it releases the source, so the object deletes itself here and
            // nothing else owns it afterwards.
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // READABLE is libzip's command set for a read-only source, which covers every command
            // handled above.
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    zip_int64_t open()
    {
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            // A failure to open is reported as a missing file (ENOENT); any other error as an I/O
            // error.
            zip_error_set(&m_error, ZIP_ER_OPEN, m_file.error() == QFileDevice::OpenError ? ENOENT : EIO);
            return -1;
        }
        // The counters reset on every open, so a reopened source reports from the start.
        m_done = 0;
        m_reported = -1;
        return 0;
    }

    zip_int64_t read(char* data, qint64 length)
    {
        const qint64 n = m_file.read(data, length);
        if (n < 0) {
            zip_error_set(&m_error, ZIP_ER_READ, EIO);
            return -1;
        }
        m_done += n;
        // Reported a thousand times per file at most: often enough for the bars, and
        // cheap next to the compression.
        if (m_report && (m_reported < 0 || n == 0 || (m_done - m_reported) * 1000 >= m_size)) {
            m_reported = m_done;
            m_report(m_entryName, m_size > 0 ? std::min(1.0, double(m_done) / double(m_size)) : 1.0);
        }
        return n;
    }

    QFile m_file;
    QString m_entryName;
    Report m_report;
    qint64 m_size = 0;
    qint64 m_mtime = 0;
    qint64 m_done = 0;
    qint64 m_reported = -1;
    zip_error_t m_error;
};

} // namespace

bool isStoredUncompressed(const QString& fileName)
{
    // Extensions of archive formats whose contents are already packed; these entries are stored,
    // not deflated.
    static const QStringList stored = {QStringLiteral("zip"), QStringLiteral("lzh"), QStringLiteral("arc"),
                                       QStringLiteral("arj"), QStringLiteral("zoo")};
    return stored.contains(QFileInfo(fileName).suffix().toLower());
}

ZipReader::ZipReader(const QString& path)
{
    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a damaged central
    // directory fails here with a status.
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        // The open failure is kept in m_status. m_zip stays null, so entries() returns an empty
        // list.
        m_status = statusOf(&e);
        zip_error_fini(&e);
    }
}

ZipReader::~ZipReader()
{
    // zip_discard closes the archive without writing anything back, which is all a read-only
    // archive needs.
    if (m_zip)
        zip_discard(m_zip);
}

QList<ZipEntryInfo> ZipReader::entries() const
{
    QList<ZipEntryInfo> list;
    if (!m_zip)
        return list;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    list.reserve(count);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // Entries that libzip cannot stat are skipped, so the index values in the list can have
        // gaps.
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0)
            continue;
        ZipEntryInfo e;
        e.index = i;
        e.name = QString::fromUtf8(st.name);
        e.modified = QDateTime::fromSecsSinceEpoch(st.mtime);
        // A zip64 size beyond qint64 is damage; it is kept from turning negative.
        e.size = qint64(std::min<zip_uint64_t>(st.size, std::numeric_limits<qint64>::max()));
        e.packed = qint64(std::min<zip_uint64_t>(st.comp_size, std::numeric_limits<qint64>::max()));
        list.append(e);
    }
    return list;
}

int ZipReader::copyEntry(qint64 index, const std::function<bool(const char*, qint64)>& sink,
                         const std::function<void(qint64)>& bytesDone) const
{
    zip_stat_t st;
    // Without a valid size in the headers the checks below have nothing to compare against, so the
    // entry is refused.
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return archiveStatus(m_zip);
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        return archiveStatus(m_zip);
    // The chunk buffer is 256 KiB on the stack for each call.
    char buffer[256 * 1024];
    qint64 done = 0;
    int status = backup_status::Ok;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            status = statusOf(zip_file_get_error(file));
            break;
        }
        if (n == 0)
            break;
        // An entry that unpacks to more than it declares stops there: a small archive
        // must not fill the disk (the free space was checked against the declared sizes).
        if (zip_uint64_t(done + n) > st.size) {
            status = backup_status::ArchiveCorrupted;
            break;
        }
        // A sink that returns false, such as a short write in extract, stops the copy with
        // CannotAccess.
        if (!sink(buffer, n)) {
            status = backup_status::CannotAccess;
            break;
        }
        done += n;
        // bytesDone receives the running total, not the size of the chunk.
        if (bytesDone)
            bytesDone(done);
    }
    zip_fclose(file);
    // libzip checks the CRC but not the size: an entry that reads to a length other than
    // the one its headers declare is damaged, and every size shown or counted from the
    // headers would be wrong.
    if (status == backup_status::Ok && st.size != zip_uint64_t(done))
        status = backup_status::ArchiveCorrupted;
    return status;
}

int ZipReader::extract(qint64 index, const QString& target,
                       const std::function<void(qint64)>& bytesDone) const
{
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return backup_status::CannotAccess;
    const int status = copyEntry(
        index, [&out](const char* data, qint64 n) { return out.write(data, n) == n; }, bytesDone);
    // A failed flush becomes DiskFull only when the copy itself succeeded, so an earlier failure
    // keeps its own status.
    if (!out.flush() && status == backup_status::Ok)
        return backup_status::DiskFull;
    return status;
}

int ZipReader::check(qint64 index) const
{
    // Reads the whole entry through libzip, which checks the CRC, and throws the data away, so the
    // length check in copyEntry still applies.
    return copyEntry(index, [](const char*, qint64) { return true; }, {});
}

int writeZip(const QString& archivePath, const QList<ZipSourceFile>& files,
             const std::function<void(const QString&, double)>& progress)
{
    int error = 0;
    // Without ZIP_TRUNCATE an existing archive at the path is opened. Entries with the same names
    // are replaced through ZIP_FL_OVERWRITE, and the others are kept.
    zip* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE, &error);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const int status = statusOf(&e);
        zip_error_fini(&e);
        return status;
    }
    for (const ZipSourceFile& f : files) {
        auto* state = new ReportingSource(f, progress);
        // From here the state belongs to the source and is deleted on FREE. It is deleted by hand
        // only when no source was made.
        zip_source_t* source = zip_source_function(archive, &ReportingSource::callback, state);
        if (!source)
            delete state;
        const zip_int64_t index = source ? zip_file_add(archive, f.entryName.toUtf8().constData(), source,
                                                        ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                         : -1;
        if (index < 0) {
            // After a failed zip_file_add the source still belongs to the caller. Freeing it sends
            // FREE, which deletes the state.
            if (source)
                zip_source_free(source);
            const int status = archiveStatus(archive);
            // zip_discard drops every pending change, so the archive on disk is left as it was
            // before the call.
            zip_discard(archive);
            return status;
        }
        const bool stored = isStoredUncompressed(f.entryName);
        // Stored entries use level 0; deflated ones use kDeflateLevel.
        zip_set_file_compression(archive, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 stored ? 0 : kDeflateLevel);
    }
    // All reading and compressing happens inside zip_close, so the progress callbacks fire from
    // here and most read or disk errors surface here.
    if (zip_close(archive) != 0) {
        const int status = archiveStatus(archive);
        // A failed zip_close leaves the archive open, so it is discarded to release it.
        zip_discard(archive);
        return status;
    }
    return backup_status::Ok;
}

} // namespace dv
