// Mapping data: container file header, Huffman session of type 302 or 304, LUT stream.
#include <cstdint>

#include "KroZColor3DLut.h"
#include "KroZStorageMemory.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    KroZStorageMemBrowse source(data, static_cast<uint32_t>(size));
    static KroZColor3DLut lut;
    lut.ReadMappingData(&source);
    return 0;
}
