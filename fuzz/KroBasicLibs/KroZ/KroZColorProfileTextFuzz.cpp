// The colour-profile text form (balance and matrix lines, then three curve blocks) and the curve
// set's own text form, both read from the same bytes. What a profile reads is converted through
// freshly built tables and written back, and that text must read again.
#include <cstdint>
#include <cstdlib>

#include "KroZColorNonlinear.h"
#include "KroZColorProfile.h"
#include "KroZStorageMemory.h"

namespace {

void Use(const KroZColorProfile& profile)
{
    _KROZPIXEL48 line[4] = {{0, 0, 0}, {255, 128, 1}, {1000, 65535, 7}, {40, 40, 40}};
    profile.ConvertFront(line, 4, static_cast<unsigned short>(0));
    profile.ConvertAfterInternal(line, 4, static_cast<unsigned short>(0), 1, 0, 0);
    profile.ConvertAfter(_KROZVECTOR3{{10.0, 100.0, 250.0}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > INT32_MAX)
        return 0;
    {
        KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
        KroZColorProfile profile;
        if (profile.ReadFromTextFile(&storage) == 0) {
            Use(profile);
            KroZStorageMemoryWrite text;
            if (profile.WriteToTextFile(&text) == 0) {
                text.SetMarker(0, KroZStorage::EStorageFrom_Begin);
                KroZColorProfile again;
                if (again.ReadFromTextFile(&text) != 0)
                    std::abort();
            }
        }
    }
    KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
    KroZColorNonlinear set;
    set.m_FullScale = 255.0;
    if (set.ReadFromTextFile(&storage) == 0)
        set.Convert(_KROZVECTOR3{{0.0, 128.0, 300.0}});
    return 0;
}
