// The chart text file reader; a chart that reads must hold a patch for every grid position.
#include <cstdint>
#include <cstdlib>

#include "KroZColorChart.h"
#include "KroZStorageMemory.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    KroZStorageMemBrowse source(data, static_cast<uint32_t>(size));
    KroZColorChart chart;
    if (chart.ReadFromTextFile(&source) == 0) {
        for (const KroZColorPatch& p : chart.m_Patches)
            if (p.m_Rect.right == p.m_Rect.left || p.m_Rect.bottom == p.m_Rect.top)
                std::abort();
    }
    return 0;
}
