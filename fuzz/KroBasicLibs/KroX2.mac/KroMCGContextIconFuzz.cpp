// PNG bytes taken as an icon and rendered into a tiled-image-sized canvas both ways the icon
// operation plots it: its mask alone, then its colours without the mask.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "IconServices.h"
#include "KroMBitmapContext.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    IconRef icon = nullptr;
    if (GetIconRefFromPNGData(data, size, &icon) != noErr)
        return 0;
    static constexpr _KROZPIXEL32 kWhite = {255, 255, 255, 255};
    std::unique_ptr<KroMBitmapContext> canvas(KroMBitmapContext::CreateBitmapContext(16, 12, &kWhite, nullptr));
    if (canvas) {
        const CGRect rect = CGRectMake(0, 0, 16, 12);
        for (PlotIconRefFlags flags : {kPlotIconRefNoImage, kPlotIconRefNoMask})
            PlotIconRefInContext(canvas->m_pCGContext, &rect, kAlignNone, kTransformNone, nullptr, flags, icon);
    }
    ReleaseIconRef(icon);
    return 0;
}
