#include "core/ini_file.h"

#include "core/app_environment.h"
#include "core/errors.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <unistd.h>

namespace dv {

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString timeFormat = QStringLiteral("HH:mm:ss");
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString sectionOrDefault(const QString& section)
{
    return section.isEmpty() ? IniFile::defaultSection : section;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

bool isSectionHeader(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

QString sectionName(const QString& trimmed)
{
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

// The key of a "key=value" line, or an empty text for any other line.
QString lineKey(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq > 0 ? line.left(eq).trimmed() : QString();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Finds `name` in `section`: the raw value, or a null text when absent.
QString findValue(const QStringList& lines, const QString& section, const QString& name)
{
    bool inSection = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (isSectionHeader(trimmed)) {
            inSection = sameName(sectionName(trimmed), section);
        } else if (inSection && sameName(lineKey(line), name)) {
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        }
    }
    return QString();
}

void setValue(QStringList& lines, const QString& section, const QString& name, const QString& value)
{
    const QString entry = name + QLatin1Char('=') + value;
    qsizetype sectionEnd = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (isSectionHeader(trimmed)) {
            if (inSection)
                break;
            inSection = sameName(sectionName(trimmed), section);
            if (inSection)
                sectionEnd = i + 1;
        } else if (inSection) {
            if (sameName(lineKey(lines[i]), name)) {
                lines[i] = entry;
                return;
            }
            if (!trimmed.isEmpty())
                sectionEnd = i + 1;
        }
    }
    if (sectionEnd < 0) {
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
        return;
    }
    lines.insert(sectionEnd, entry);
}

void writeLines(const QString& path, QStringList lines)
{
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QSaveFile file(path);
    const QByteArray data = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    bool ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
    ok = ok && ::fsync(file.handle()) == 0;
    if (!ok || !file.commit())
        throw Error(
            QStringLiteral("Unable to write the configuration file %1: %2").arg(path, file.errorString()));
}

} // namespace

QString IniFile::format(const QVariant& value, IniValueKind kind)
{
    switch (kind) {
    case IniValueKind::Integer:
        return QString::number(value.toLongLong());
    case IniValueKind::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case IniValueKind::Float:
    case IniValueKind::Float2:
        return QString::number(value.toDouble(), 'g', 15);
    case IniValueKind::Date:
        return value.toDate().toString(dateFormat);
    case IniValueKind::Time:
        return value.toTime().toString(timeFormat);
    case IniValueKind::DateTime:
        return value.toDateTime().toString(dateTimeFormat);
    case IniValueKind::Text:
        break;
    }
    return value.toString().simplified();
}

QVariant IniFile::parse(const QString& text, IniValueKind kind)
{
    bool ok = false;
    switch (kind) {
    case IniValueKind::Integer: {
        const qlonglong n = text.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case IniValueKind::Boolean: {
        const qlonglong n = text.toLongLong(&ok);
        return ok ? QVariant(n != 0) : QVariant();
    }
    case IniValueKind::Float:
    case IniValueKind::Float2: {
        const double d = text.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case IniValueKind::Date: {
        const QDate d = QDate::fromString(text, dateFormat);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case IniValueKind::Time: {
        const QTime t = QTime::fromString(text, timeFormat);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case IniValueKind::DateTime: {
        const QDateTime dt = QDateTime::fromString(text, dateTimeFormat);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case IniValueKind::Text:
        break;
    }
    return QVariant(text);
}

QVariant IniFile::read(const QString& name, IniValueKind kind, const QVariant& defaultValue,
                       const QString& section) const
{
    const QString raw = findValue(readLines(m_path), sectionOrDefault(section), name);
    if (raw.isNull())
        return defaultValue;
    const QVariant value = parse(raw, kind);
    return value.isValid() ? value : defaultValue;
}

void IniFile::write(const QString& name, const QVariant& value, const QString& section, IniValueKind kind)
{
    QStringList lines = readLines(m_path);
    setValue(lines, sectionOrDefault(section), name, format(value, kind));
    writeLines(m_path, lines);
}

namespace {
std::unique_ptr<IniFile>& theStore()
{
    static std::unique_ptr<IniFile> store;
    return store;
}
} // namespace

IniFile& configStore(const AppEnvironment& environment)
{
    auto& store = theStore();
    if (!store)
        store = std::make_unique<IniFile>(environment.configFilePath());
    return *store;
}

void releaseConfigStore()
{
    theStore().reset();
}

} // namespace dv
