// Reads the input as a host report file and lays it out for printing.
#include "core/errors.h"
#include "fuzz_input.h"
#include "host/host_report.h"
#include "report/report_layout.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dvreports.0310"));
    dv::fuzz::writeFile(path, dv::fuzz::input(data, size));
    try {
        const dv::HostReportText text = dv::readHostReport(path);
        dv::report::layoutReport(dv::hostReport(QStringLiteral("dvreports.0310"), text),
                                 QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    } catch (const dv::Error&) {
    }
    return 0;
}
