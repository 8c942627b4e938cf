#include "backup/zip_archive.h"

#include "backup/backup_status.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <zip.h>

namespace dv {

namespace {

constexpr int kDeflateLevel = 6;

int statusOf(zip_error_t* error)
{
    return backup_status::fromZipError(zip_error_code_zip(error), zip_error_code_system(error));
}

int archiveStatus(zip* archive)
{
    return statusOf(zip_get_error(archive));
}

// Progress of zip_close(): libzip gives each entry an equal share of the whole.
struct WriteProgress
{
    QStringList entryNames;
    std::function<void(const QString&, double)> report;
};

void onWriteProgress(zip*, double done, void* state)
{
    auto* p = static_cast<WriteProgress*>(state);
    if (p->entryNames.isEmpty() || !p->report)
        return;
    const double scaled = done * p->entryNames.size();
    const int entry = std::min(int(scaled), int(p->entryNames.size()) - 1);
    p->report(p->entryNames.at(entry), std::min(1.0, scaled - entry));
}

} // namespace

bool isStoredUncompressed(const QString& fileName)
{
    static const QStringList stored = {QStringLiteral("zip"), QStringLiteral("lzh"), QStringLiteral("arc"),
                                       QStringLiteral("arj"), QStringLiteral("zoo")};
    return stored.contains(QFileInfo(fileName).suffix().toLower());
}

ZipReader::ZipReader(const QString& path)
{
    int error = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        m_status = statusOf(&e);
        zip_error_fini(&e);
    }
}

ZipReader::~ZipReader()
{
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
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0)
            continue;
        ZipEntryInfo e;
        e.index = i;
        e.name = QString::fromUtf8(st.name);
        e.modified = QDateTime::fromSecsSinceEpoch(st.mtime);
        e.size = qint64(st.size);
        e.packed = qint64(st.comp_size);
        list.append(e);
    }
    return list;
}

int ZipReader::copyEntry(qint64 index, const std::function<bool(const char*, qint64)>& sink,
                         const std::function<void(qint64)>& bytesDone) const
{
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        return archiveStatus(m_zip);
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
        if (!sink(buffer, n)) {
            status = backup_status::CannotAccess;
            break;
        }
        done += n;
        if (bytesDone)
            bytesDone(done);
    }
    zip_fclose(file);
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
    if (!out.flush() && status == backup_status::Ok)
        return backup_status::DiskFull;
    return status;
}

int ZipReader::check(qint64 index) const
{
    return copyEntry(index, [](const char*, qint64) { return true; }, {});
}

int writeZip(const QString& archivePath, const QList<ZipSourceFile>& files,
             const std::function<void(const QString&, double)>& progress)
{
    int error = 0;
    zip* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE, &error);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const int status = statusOf(&e);
        zip_error_fini(&e);
        return status;
    }
    for (const ZipSourceFile& f : files) {
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(f.path).constData(), 0, -1);
        const zip_int64_t index = source ? zip_file_add(archive, f.entryName.toUtf8().constData(), source,
                                                        ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                         : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            const int status = archiveStatus(archive);
            zip_discard(archive);
            return status;
        }
        const bool stored = isStoredUncompressed(f.entryName);
        zip_set_file_compression(archive, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 stored ? 0 : kDeflateLevel);
    }
    WriteProgress state;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        state.entryNames.append(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
    state.report = progress;
    zip_register_progress_callback_with_state(archive, 0.001, onWriteProgress, nullptr, &state);
    if (zip_close(archive) != 0) {
        const int status = archiveStatus(archive);
        zip_discard(archive);
        return status;
    }
    return backup_status::Ok;
}

} // namespace dv
