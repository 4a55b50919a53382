#pragma once
// Blending of a filter's result into an image through a mask: each channel of the destination
// moves from its previous value towards the filtered value by the weight the mask pixel gives it.
// Mask pixels hold a level per colour channel (bytes 0..2) and a strength (byte 3); a channel
// mask has one byte per channel, and a channel takes part when any bit of its byte is set.

#include <cstdint>

#include "KroZColorBlend.h"
#include "KroZPixel.h"

class KroZTccbAccess : public KroZColorBlend {
public:
    // The colour weight of channel c is strength x level_c / 255, the alpha weight the strength;
    // channels that do not take part keep the source value.
    static _KROZPIXEL32 FilterMaskBlend(const _KROZPIXEL32& filtered, const _KROZPIXEL32& src,
                                        const _KROZPIXEL32& mask, uint32_t channelMask);
    // pSrcDst[i] := the pixel blend of pFiltered[i], pSrcDst[i] and pMask[i]. 1 when done; 0
    // (nothing written) for count <= 0 or a missing run.
    static int FilterMaskBlend(const _KROZPIXEL32* pFiltered, _KROZPIXEL32* pSrcDst, const _KROZPIXEL32* pMask,
                               int count, uint32_t channelMask);
    // 1 when the mask gives some taking-part channel a non-zero weight.
    static int IsEffectiveMaskBlend(const _KROZPIXEL32& mask, uint32_t channelMask);
};
