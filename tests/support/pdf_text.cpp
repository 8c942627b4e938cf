/*
 * Runs pdftotext with layouts kept, writing to standard output ("-"); a timeout after thirty
 * seconds or a nonzero exit gives an empty text.
 */
#include "support/pdf_text.h"

#include <QProcess>

namespace dv::test {

QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace dv::test
