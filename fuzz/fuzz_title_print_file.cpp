// Reads the input as a title file and lays it out for printing.
#include "fuzz_input.h"
#include "inventory/title_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<dv::TitleLine> lines = dv::parseTitleFile(dv::fuzz::input(data, size));
    dv::renderTitleFile(lines, QStringLiteral("DVTITLE.20260305"));
    return 0;
}
