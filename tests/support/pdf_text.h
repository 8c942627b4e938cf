#pragma once

#include <QProcess>
#include <QString>

namespace dv::test {

// The text of a PDF file as pdftotext lays it out; empty when pdftotext is missing
// or fails (the tests that read PDFs then skip).
inline QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace dv::test
