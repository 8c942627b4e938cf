// Reads the input as each kind of host folder listing and checks every name it gives.
#include "fuzz_input.h"
#include "host/host_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray listing = dv::fuzz::input(data, size);
    QStringList names = dv::filesOfMlsdListing(listing);
    names += dv::namesOfNlstListing(listing);
    names += dv::filesOfSftpListing(listing);
    for (const QString& name : std::as_const(names))
        dv::hostNameRefusal(QStringLiteral("/agency/Reports/"), name);
    return 0;
}
