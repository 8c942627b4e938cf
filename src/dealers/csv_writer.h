#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

namespace dv {

// A field of a comma-separated line. Quoted fields are always put between double
// quotes; plain fields only when they hold a comma, a double quote or a line
// break. Inside quotes every double quote is doubled, so any value reads back as
// one field.
struct CsvField
{
    QString text;
    bool quoted = false;

    static CsvField plain(const QString& text) { return {text, false}; }
    static CsvField inQuotes(const QString& text) { return {text, true}; }
};

// One line of fields joined by commas, without its line end.
QString csvLine(const QList<CsvField>& fields);

// `path` with ".csv" appended unless it already ends so (in any case).
QString withCsvSuffix(const QString& path);

// Writes a comma-separated file line by line, each line ended by CR LF, into a
// temporary file beside the target; commit() puts it in place in one step. A
// writer destroyed without commit() (an error on the way) leaves no file, and
// an older file of that name untouched. Errors are thrown as dv::Error.
class CsvWriter
{
public:
    explicit CsvWriter(const QString& path);
    void writeLine(const QList<CsvField>& fields);
    void writeText(const QString& line);
    void commit();

private:
    QSaveFile m_file;
};

} // namespace dv
