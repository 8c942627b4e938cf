// Registers each line of the input as the name of a fetched title file.
#include "fuzz_input.h"
#include "host/title_files.h"
#include "inventory/vault_fixture.h"

namespace {

struct TitleFilesTarget : dv::test::VaultFixture
{
    TitleFilesTarget() { openVault(); }

    void run(const QByteArray& bytes)
    {
        const QStringList names = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
        for (const QString& name : names) {
            dv::isTitleFileName(name);
            dv::titleFileDate(name);
            dv::titleFileRefusal(name);
        }
        try {
            dv::registerTitleFiles(*dm, names);
        } catch (const dv::Error&) {
        }
        // Registration makes the table on first use; the next input starts from none.
        dm->connection().exec(QStringLiteral("DELETE FROM \"TitlePrn\""));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return dv::fuzz::runOnFixture<TitleFilesTarget>(data, size);
}
