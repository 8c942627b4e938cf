// Reads the input as the host's dealer file and applies it to a vault with dealers.
#include "dealers/dealer_fixture.h"
#include "fuzz_input.h"
#include "host/dealer_update.h"

namespace {

struct DealerUpdateTarget : dv::test::DealerFixture
{
    dv::LogFile log{environment.logsFolder()};

    void run(const QByteArray& bytes)
    {
        try {
            for (const dv::DealerLine& line : dv::readDealerLines(QString::fromLatin1(bytes)))
                dv::dealerInstallDate(line.installDateText());
        } catch (const dv::DealerFileError&) {
        }
        const QString reports = environment.reportsFolder();
        dv::fuzz::emptyFolder(reports);
        dv::fuzz::writeFile(reports + dv::kDealerFileName, bytes);
        try {
            // Unlisted dealers go, so that the table holds no more than one file's dealers.
            dv::applyDealerUpdateFile(*dm, reports, log, true);
        } catch (const dv::Error&) {
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return dv::fuzz::runOnFixture<DealerUpdateTarget>(data, size);
}
