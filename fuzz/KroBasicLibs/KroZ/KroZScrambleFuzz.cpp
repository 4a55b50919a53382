// The scrambled storage read back: header and password check, the data block and the body. What
// reads back is scrambled again and must read back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "KroZScramble.h"
#include "KroZStorageMemory.h"

namespace {

// The seeds are scrambled with this password.
constexpr char kPassword[] = "fuzz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > INT32_MAX)
        return 0;
    KroZScramble scramble;
    scramble.SetPassword(kPassword);
    KroZStorageMemBrowse source(data, static_cast<uint32_t>(size));
    _KROZSCRAMBLE_STORAGE_HEADER header;
    KroZBuffer<unsigned char> block;
    if (scramble.CanScrambleStorageDecode(&source, &block, &header, nullptr) != 0)
        return 0;
    KroZStorageMemoryWrite body;
    KroZBuffer<unsigned char> dataBlock;
    if (scramble.ScrambleStorage(&source, &body, 0, &dataBlock, nullptr, KroZScramble::FILEFORMAT_UNKNOWN) != 0)
        return 0;

    KroZStorageMemBrowse plain(body.GetPointer(), static_cast<uint32_t>(body.GetLength()));
    KroZStorageMemoryWrite again;
    if (body.GetLength() == 0 ||
        scramble.ScrambleStorage(&plain, &again, 1, &dataBlock, nullptr, KroZScramble::FILEFORMAT_UNKNOWN) != 0)
        return 0;
    KroZStorageMemBrowse scrambled(again.GetPointer(), static_cast<uint32_t>(again.GetLength()));
    KroZStorageMemoryWrite back;
    KroZBuffer<unsigned char> dataBack;
    if (scramble.ScrambleStorage(&scrambled, &back, 0, &dataBack, nullptr, KroZScramble::FILEFORMAT_UNKNOWN) != 0 ||
        back.GetLength() != body.GetLength() ||
        std::memcmp(back.GetPointer(), body.GetPointer(), size_t(body.GetLength())) != 0 ||
        dataBack.GetCount() != dataBlock.GetCount() ||
        (dataBlock.GetCount() > 0 &&
         std::memcmp(dataBack.GetBuffer(), dataBlock.GetBuffer(), size_t(dataBlock.GetCount())) != 0))
        std::abort();
    return 0;
}
