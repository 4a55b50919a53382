// The LUT stream reader in both byte orders and both compressions; a stream that reads must
// write back (little-endian) to one that reads to the same table.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "KroZColor3DLut.h"
#include "KroZStorageMemory.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t options = input.TakeByte();
    const auto compression = KroZColor3DLut::_COMPRESSION_3DLUT(options & 3);
    const unsigned char bigEndian = (options >> 2) & 1;
    KroZStorageMemBrowse source(input.Data(), static_cast<uint32_t>(input.Size()));
    static KroZColor3DLut lut;
    if (lut.ReadDlt(&source, bigEndian, compression) != 0) {
        if (source.GetMarker() < 0 || source.GetMarker() > source.GetLength())
            std::abort();
        return 0;
    }
    KroZStorageMemoryWrite again;
    if (lut.WriteDlt(&again, compression) != 0)
        std::abort();
    again.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    static KroZColor3DLut back;
    if (back.ReadDlt(&again, 0, compression) != 0 ||
        std::memcmp(back.GetEntries(), lut.GetEntries(), sizeof(_KROZPIXEL48) * size_t(lut.GetLutSize())) != 0)
        std::abort();
    return 0;
}
