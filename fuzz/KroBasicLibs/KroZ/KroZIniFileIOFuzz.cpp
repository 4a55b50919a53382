// Arbitrary bytes as ini settings text and as a binary-data codec text. Reading must never fail
// unsafely; what was read must write, and a text written from sections with names reads back
// to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KroZBinaryTextCodec.h"
#include "KroZIniFileIO.h"
#include "KroZStorageMemory.h"
#include "KroZString.h"

namespace {

std::string Written(const KroZIniFileIO& ini, int16_t* status)
{
    KroZStorageMemoryWrite storage;
    *status = ini.Write(&storage, 1);
    return std::string(reinterpret_cast<const char*>(storage.GetPointer()), static_cast<size_t>(storage.GetLength()));
}

bool AllSectionsNamed(const KroZIniFileIO& ini)
{
    for (int i = 0; i < ini.GetSectionNum(); ++i) {
        if (ini.GetSection(i)->GetSectionNameString().IsEmpty())
            return false;
    }
    return true;
}

void FuzzIniText(const uint8_t* data, size_t size)
{
    KroZIniFileIO ini;
    KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
    if (ini.Read(&storage) != 0)
        return;
    int16_t status = -1;
    const std::string first = Written(ini, &status);
    if (status != 0)
        std::abort();  // sections read from text always write
    KroZIniFileIO again;
    KroZStorageMemBrowse written(first.data(), static_cast<uint32_t>(first.size()));
    if (again.Read(&written) != 0 && AllSectionsNamed(ini))
        std::abort();
    if (AllSectionsNamed(ini) && Written(again, &status) != first)
        std::abort();

    KroZIniFileIO sorted;
    KroZStorageMemBrowse sortedStorage(data, static_cast<uint32_t>(size));
    sorted.ReadSortedSection(&sortedStorage);
    sorted.SortSection(nullptr);
}

void FuzzCodecText(const uint8_t* data, size_t size)
{
    const KroZString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    unsigned char out[65536];
    unsigned short length = 0;
    if (KroZBinaryTextCodec::DecodeBinaryData(&text, out, &length, sizeof out) != 0)
        return;
    KroZString reencoded;
    if (KroZBinaryTextCodec::EncodeBinaryData(&reencoded, out, length) != 0 ||
        reencoded.CompareNoCase(text) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FuzzIniText(data, size);
    FuzzCodecText(data, size);
    return 0;
}
