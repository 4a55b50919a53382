// The curve text form: blocks of a header line and "x<TAB>y" point lines read one after another
// from a storage, each curve then evaluated across its range and written back as text, which
// must read back into the same curve.
#include <cstdint>
#include <cstdlib>

#include "KroZCnvPolyLine.h"
#include "KroZStorageMemory.h"

namespace {

constexpr int kMaxBlocks = 64;

void Use(KroZCnvPolyLine const& curve)
{
    for (int i = -2; i <= 18; ++i) {
        const double x = i / 16.0;
        curve.Convert(x, 0);
        curve.Convert(x, 1);
        curve.ConvertSpline(x, 0, 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > INT32_MAX)
        return 0;
    KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
    for (int i = 0; i < kMaxBlocks; ++i) {
        KroZCnvPolyLine curve;
        if (curve.ReadFromTextFile(&storage, nullptr) != 0)
            break;
        Use(curve);
        KroZStorageMemoryWrite text;
        if (curve.WriteToTextFile(&text, nullptr) != 0)
            continue;
        text.SetMarker(0, KroZStorage::EStorageFrom_Begin);
        KroZCnvPolyLine again;
        if (again.ReadFromTextFile(&text, nullptr) != 0 || again.GetPointNum() != curve.GetPointNum())
            std::abort();
    }
    return 0;
}
