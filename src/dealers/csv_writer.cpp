/*
 * Builds comma-separated lines field by field and writes them through a QSaveFile, throwing
 * dv::Error on any failure to open, write or commit.
 */
#include "dealers/csv_writer.h"

#include "core/errors.h"

namespace dv {

namespace {

bool needsQuotes(const QString& text)
{
    for (const QChar c : text)
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    return false;
}

QString fieldText(const CsvField& field)
{
    // Plain text with no comma, quote or line break goes out unchanged; anything else is wrapped.
    if (!field.quoted && !needsQuotes(field.text))
        return field.text;
    QString inner = field.text;
    // Doubling the quotes turns a"b into "a""b".
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

} // namespace

QString csvLine(const QList<CsvField>& fields)
{
    QStringList texts;
    texts.reserve(fields.size());
    for (const CsvField& f : fields)
        texts.append(fieldText(f));
    return texts.join(u',');
}

QString withCsvSuffix(const QString& path)
{
    // "data.CSV" is kept as it is; "data" becomes "data.csv".
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".csv");
}

CsvWriter::CsvWriter(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path, m_file.errorString()));
}

void CsvWriter::writeLine(const QList<CsvField>& fields)
{
    writeText(csvLine(fields));
}

void CsvWriter::writeText(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // A partial write counts as a failure, as well as an error return.
    if (m_file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
}

void CsvWriter::commit()
{
    if (!m_file.commit())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
}

} // namespace dv
