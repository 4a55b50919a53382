#pragma once
// Pulls an integer colour triple that left 0..max back into range while keeping, as far as the
// factors ask, its brightness (a weighted channel sum) and its hue (the ratio of the channels'
// distances from a reference channel). Channels come in pixel memory order: c0 blue, c1 green,
// c2 red. Factors are in 1/256 (256 = full effect).
//
// Method Ex4 lifts negative values with the luminance weights 2:5:3 at full strength, then limits
// values above max with unit weights: the luminance factor says how much of the excess goes to
// the other channels, the hue factor how strongly their distance ratio is restored, and the
// highest factor lets all three rise above max together when the excess cannot be absorbed
// (0 or less: never above max).
// Method Ex cuts negative values, compresses the part above max by the hue factor and shares
// the (luminance-weighted) sum so that the hue ratio holds.
//
// Static, stateless, no allocation or locking: safe on any thread. Intermediates are 64-bit, so
// any 32-bit channel value is handled without overflow (factors are strengths up to 65536).

#include <cstdint>

class KroZColorLimit {
public:
    static void LimitForHueSaveEx4(int& c0, int& c1, int& c2, int max, int luminanceFact, int hueFact,
                                   int highestFact);
    static void LimitForHueSaveEx(int* c0, int* c1, int* c2, int max, int luminanceFact, int hueFact);
    // As LimitForHueSaveEx, returning at once for a triple already in range.
    static void LimitForHueSaveEx_HS(int* c0, int* c1, int* c2, int max, int luminanceFact, int hueFact);
};
