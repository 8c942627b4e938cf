// Reads every field of a host record and writes the input into each field of a blank one.
#include "fuzz_input.h"
#include "host/vura_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = dv::fuzz::latin1(data, size);
    for (int field = 0; field < dv::vura::fieldCount; ++field) {
        const QString value = dv::vura::readField(text, field);
        QString record = dv::vura::blankRecord();
        try {
            dv::vura::writeField(record, field, value);
            dv::vura::writeField(record, field, text);
        } catch (const dv::vura::RecordError&) {
        }
        if (record.size() != dv::vura::recordLength)
            __builtin_trap();
    }
    return 0;
}
