// Applies the input as the host's inventory batch to a dealer group of ten decals.
#include "fuzz_input.h"
#include "host/batch_fixture.h"

namespace {

struct InventoryBatchTarget : dv::test::BatchFixture
{
    void run(const QByteArray& bytes)
    {
        dv::fuzz::emptyFolder(reports());
        // The same batch is applied again rather than only set aside.
        dm->connection().exec(QStringLiteral("DELETE FROM \"HostFiles\""));
        dv::fuzz::writeFile(reports() + dv::inventoryBatchFileName(), bytes);
        prompter.clear();
        try {
            apply();
        } catch (const dv::Error&) {
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return dv::fuzz::runOnFixture<InventoryBatchTarget>(data, size);
}
