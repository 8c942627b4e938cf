// Imports the input as the host's order file into a vault with dealers and templates.
#include "dealers/order_import.h"
#include "dealers/shipping_fixture.h"
#include "fuzz_input.h"

namespace {

struct OrderImportTarget : dv::test::ShippingFixture
{
    void run(const QByteArray& bytes)
    {
        const QString reports = environment.reportsFolder();
        dv::fuzz::emptyFolder(reports);
        dm->connection().exec(QStringLiteral("DELETE FROM \"IvOrders\""));
        dm->connection().exec(QStringLiteral("DELETE FROM \"HostFiles\""));
        dv::fuzz::writeFile(reports + dv::orderFileName(), bytes);
        try {
            dv::importNewOrders(*dm, reports);
        } catch (const dv::Error&) {
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return dv::fuzz::runOnFixture<OrderImportTarget>(data, size);
}
