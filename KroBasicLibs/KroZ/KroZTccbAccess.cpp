#include "KroZTccbAccess.h"

namespace {

bool TakesPart(uint32_t channelMask, int channel) { return ((channelMask >> (8 * channel)) & 0xFF) != 0; }

uint8_t Mix(unsigned src, unsigned filtered, unsigned weight)
{
    return static_cast<uint8_t>(((255 - weight) * src + weight * filtered) / 255);
}

} // namespace

_KROZPIXEL32 KroZTccbAccess::FilterMaskBlend(const _KROZPIXEL32& filtered, const _KROZPIXEL32& src,
                                             const _KROZPIXEL32& mask, uint32_t channelMask)
{
    const uint8_t f[3] = {filtered.b, filtered.g, filtered.r};
    const uint8_t m[3] = {mask.b, mask.g, mask.r};
    uint8_t out[3] = {src.b, src.g, src.r};
    for (int c = 0; c < 3; ++c) {
        if (TakesPart(channelMask, c))
            out[c] = Mix(out[c], f[c], static_cast<unsigned>(mask.a) * m[c] / 255);
    }
    const uint8_t alpha = TakesPart(channelMask, 3) ? Mix(src.a, filtered.a, mask.a) : src.a;
    return {out[0], out[1], out[2], alpha};
}

int KroZTccbAccess::FilterMaskBlend(const _KROZPIXEL32* pFiltered, _KROZPIXEL32* pSrcDst, const _KROZPIXEL32* pMask,
                                    int count, uint32_t channelMask)
{
    if (count <= 0 || pFiltered == nullptr || pSrcDst == nullptr || pMask == nullptr)
        return 0;
    for (int i = 0; i < count; ++i)
        pSrcDst[i] = FilterMaskBlend(pFiltered[i], pSrcDst[i], pMask[i], channelMask);
    return 1;
}

int KroZTccbAccess::IsEffectiveMaskBlend(const _KROZPIXEL32& mask, uint32_t channelMask)
{
    if (mask.a == 0)
        return 0;
    if (TakesPart(channelMask, 3))
        return 1;
    const uint8_t m[3] = {mask.b, mask.g, mask.r};
    for (int c = 0; c < 3; ++c) {
        if (TakesPart(channelMask, c) && static_cast<unsigned>(mask.a) * m[c] >= 255)
            return 1;
    }
    return 0;
}
