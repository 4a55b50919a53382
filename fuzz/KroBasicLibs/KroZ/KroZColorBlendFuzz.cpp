// The colour blend record read from an engine container, then applied: every range the file
// brings must build tables the blends can use without leaving them.
#include <cstdint>
#include <vector>

#include "KroZColorBlend.h"
#include "KroZFileFormat.h"
#include "KroZStorageMemory.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > INT32_MAX)
        return 0;
    KroZStorageMemBrowse memory(data, static_cast<uint32_t>(size));
    KroZFileFormat_Storage format(memory);
    if (format.ReadSessionHeader(nullptr, nullptr, nullptr) != 0)
        return 0;
    KroZColorBlend blend;
    if (blend.ReadFrom(format) != 0)
        return 0;

    std::vector<_KROZPIXEL32> src(256), dst(256);
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), uint8_t(i)};
        dst[i] = {uint8_t(i * 5), uint8_t(i), uint8_t(255 - i), uint8_t(255 - i)};
    }
    blend.Blend(src.data(), dst.data(), static_cast<int>(dst.size()), 0, 0);
    blend.BlendWithAlpha(src.data(), dst.data(), static_cast<int>(dst.size()));
    blend.BlendZoom(src.data(), dst.data(), 128, 1, 2, 0, 0, 0);
    const KroZColorBlend copy(blend);
    copy.Blend(src[7], dst[9]);
    return 0;
}
