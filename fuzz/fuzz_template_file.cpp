// Reads the input as the template transfer file: the comma text, then the import into
// the template table.
#include "database/comma_text.h"
#include "database/table_setup.h"
#include "fuzz_input.h"
#include "inventory/vault_fixture.h"

namespace {

struct TemplateFileTarget : dv::test::VaultFixture
{
    // The vault opens once, when runOnFixture makes its single static target, and stays open for
    // every later input.
    TemplateFileTarget() { openVault(); }

    void run(const QByteArray& bytes)
    {
        const QString text = QString::fromLatin1(bytes);
        // Each parsed record is formatted back to comma text and parsed again; the results are not
        // used.
        for (const dv::CommaTextRecord& record : dv::parseCommaTextFile(text).records)
            dv::parseCommaText(dv::formatCommaText(record.values));
        const QString folder = environment.temporaryFolder() + QStringLiteral("templates/");
        // Emptied first, so the import sees only this input's file.
        dv::fuzz::emptyFolder(folder);
        dv::fuzz::writeFile(folder + QStringLiteral("IvTplate.TXT"), bytes);
        // Malformed input is expected to throw dv::Error, which is ignored.
        try {
            dv::importTemplates(dm->connection(), folder);
        } catch (const dv::Error&) {
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return dv::fuzz::runOnFixture<TemplateFileTarget>(data, size);
}
