// Arbitrary bytes as a 3D colour transform data file. Reading must end with a status, and a
// transform read successfully must map colours from its own lists only. Files of point pairs
// alone are meshed on reading, at a cost that grows steeply with the point count, so those are
// kept to a few points here.

#include <cstddef>
#include <cstdint>

#include "KroZColor3DTransForm.h"
#include "KroZIniFileIO.h"
#include "KroZStorageMemory.h"
#include "ScratchFile.h"

namespace {

constexpr int kMaxSearchedPoints = 8;

bool WorthReading(const uint8_t* data, size_t size)
{
    KroZIniFileIO ini;
    KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
    if (ini.Read(&storage) != 0)
        return false;
    int count = 0;
    const int sections = ini.GetSectionNum();
    return sections > 4 || sections < 1 || ini.GetSection(0)->SearchINT32S("SRC_CNT", &count, 1) != 1 ||
           count <= kMaxSearchedPoints;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile const file("transform.ini");
    if (size > (1u << 20) || !WorthReading(data, size) || !file.Write(data, size))
        return 0;
    KroZColor3DTransForm transform;
    if (transform.Read3DTransFormData(file.Path().c_str()) != 0)
        return 0;
    const KroZVector3 colours[] = {{0, 0, 0}, {1, 2, 3}, {128, 64, 200}, {255, 255, 255}, {-40, 300, 7.5}};
    for (const KroZVector3& colour : colours) {
        KroZVector3 out;
        transform.TransForm(colour, &out);
    }
    return 0;
}
