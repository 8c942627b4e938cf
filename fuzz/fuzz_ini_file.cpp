// Reads the input as a settings file: the text, every kind of value of a key, the site
// settings, and a write of a value into it.
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/ini_text.h"
#include "core/site_settings.h"
#include "fuzz_input.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

const QList<dv::IniValueKind> kinds{
    dv::IniValueKind::Integer, dv::IniValueKind::Boolean, dv::IniValueKind::Text, dv::IniValueKind::Float,
    dv::IniValueKind::Float2,  dv::IniValueKind::Date,    dv::IniValueKind::Time, dv::IniValueKind::DateTime};

// The section and key names the input itself holds, so that reads find values.
void readEveryKey(const dv::IniFile& file, const QStringList& lines)
{
    QString section;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const QString key = line.section(QLatin1Char('='), 0, 0);
        for (dv::IniValueKind kind : kinds)
            file.read(key, kind, QVariant(), section);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QByteArray bytes = dv::fuzz::input(data, size);
    const dv::ini_text::Parsed parsed = dv::ini_text::parse(bytes);
    if (parsed.problem.isEmpty()) {
        QStringList lines = parsed.lines;
        dv::ini_text::findValue(lines, QStringLiteral("SITE"), QStringLiteral("Phone"));
        dv::ini_text::setValue(lines, QStringLiteral("SITE"), QStringLiteral("Phone"), QStringLiteral("1"));
        dv::ini_text::parse(dv::ini_text::toBytes(lines));
    }
    const QString path = folder.filePath(QStringLiteral("fuzz.ini"));
    dv::fuzz::writeFile(path, bytes);
    dv::IniFile file(path);
    readEveryKey(file, parsed.lines);
    dv::SiteSettings site(path);
    site.supportPhone();
    try {
        file.write(QStringLiteral("LastUser"), QStringLiteral("MROSS"));
    } catch (const dv::Error&) {
    }
    return 0;
}
